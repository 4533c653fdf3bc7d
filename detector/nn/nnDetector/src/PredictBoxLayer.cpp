#include "PredictBoxLayer.h"

#include <algorithm>
#include <cmath>

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_Math.h"

namespace {

constexpr int BOX_VALUES = 5;
constexpr int SCORE_CHANNEL = 1;
constexpr int REGRESSION_CHANNELS = 4;
enum OriginChannel { ORIGIN_X, ORIGIN_Y, ORIGIN_SCALE, ORIGIN_CHANNELS };

constexpr float MIN_SCALE = 0.001f;
/// Positions count in twelfths of a box whatever the cell size: trained networks rely on it.
constexpr float STEPS_PER_BOX = 12;

}  // namespace

struct PredictBoxLayer::Box {
    float left;
    float top;
    float width;
    float height;
    float score;
};

template <typename Visit>
void PredictBoxLayer::forEachHit(Visit visit) const {
    const Blob& scores = bottomBlob(0);
    for (int x = 0; x < scores.width(); ++x) {
        for (int y = 0; y < scores.height(); ++y) {
            const bool isStrong = *scores.data(0, SCORE_CHANNEL, y, x) > threshold_;
            if (isStrong && !(hasOriginMap() && std::abs(scaleAt(x, y)) < MIN_SCALE)) {
                visit(x, y);
            }
        }
    }
}

void PredictBoxLayer::forward() {
    const Blob& scores = bottomBlob(0);
    ZR_ASSERT_EQ(bottomLayers_[0]->getBlob().channels(), 2);
    if (hasRegression()) {
        checkMap(bottomBlob(1), REGRESSION_CHANNELS);
    }
    if (hasOriginMap()) {
        checkMap(bottomBlob(2), ORIGIN_CHANNELS);
    }

    int count = 0;
    if (scores.num() == 1) {
        forEachHit([&](int, int) { ++count; });
    }
    shapeOutput(*this, top_, {scores.num(), std::max(count, 1), BOX_VALUES, 1});
    if (count == 0) {
        std::fill(top_.begin(), top_.end(), 0.0f);
        return;
    }
    float* next = top_.data();
    forEachHit([&](int x, int y) {
        const Box box = boxAt(x, y);
        for (const float value : {box.left, box.top, box.width, box.height, box.score}) {
            *next++ = value;
        }
    });
}

void PredictBoxLayer::checkMap(const Blob& map, int channels) const {
    const Blob& scores = bottomBlob(0);
    ZR_ASSERT_GE(map.channels(), channels);
    ZR_ASSERT_EQ(map.num(), scores.num());
    ZR_ASSERT_EQ(map.height(), scores.height());
    ZR_ASSERT_EQ(map.width(), scores.width());
}

float PredictBoxLayer::scaleAt(int x, int y) const {
    return hasOriginMap() ? *bottomBlob(2).data(0, ORIGIN_SCALE, y, x)
                          : static_cast<float>(cellSize_);
}

PredictBoxLayer::Box PredictBoxLayer::boxAt(int x, int y) const {
    const float scale = scaleAt(x, y);
    const auto place = [&](int64_t index, OriginChannel channel) {
        const float origin = hasOriginMap() ? *bottomBlob(2).data(0, channel, y, x) : 0;
        return (static_cast<float>(stride_ * index) - origin) / STEPS_PER_BOX * scale;
    };
    const float score = *bottomBlob(0).data(0, SCORE_CHANNEL, y, x);
    Box box{place(x, ORIGIN_X), place(y, ORIGIN_Y), scale, scale, score};
    if (hasRegression()) {
        regress(box, x, y);
    }
    return box;
}

void PredictBoxLayer::regress(Box& box, int x, int y) const {
    const auto r = [&](int channel) { return *bottomBlob(1).data(0, channel, y, x); };
    const float scale = box.width;
    if (expRegression_) {
        box.left += scale * r(0);
        box.top += scale * r(1);
        box.width = static_cast<float>(scale * std::exp(double{r(2)}));
        box.height = static_cast<float>(scale * std::exp(double{r(3)}));
    } else {
        box.left += scale * r(1);
        box.top += scale * r(0);
        box.width += scale * (r(3) - r(1));
        box.height += scale * (r(2) - r(0));
    }
}

void PredictBoxLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, cellSize_, stride_, threshold_, expRegression_);
}

void PredictBoxLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, cellSize_, stride_, threshold_, expRegression_);
}

void PredictBoxLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    if (top_.size() > 0) {
        source.addBlob(top_, "_boundinBox");  // The last result; the layer does not use it.
    }
    source.construct(source.quotedName(), cellSize_, stride_, threshold_, expRegression_);
    source.finish();
}

bool PredictBoxLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &PredictBoxLayer::cellSize_, &PredictBoxLayer::stride_,
                      &PredictBoxLayer::expRegression_) &&
           ZR::equal(threshold_, static_cast<const PredictBoxLayer&>(other).threshold_);
}
