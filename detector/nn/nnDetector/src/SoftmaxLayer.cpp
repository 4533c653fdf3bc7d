#include "SoftmaxLayer.h"

#include <cmath>

#include "LayerFields.h"
#include "LayerMath.h"
#include "SourceText.h"
#include "ZR_Math.h"

namespace {

/// Normalises `count` >= 1 scores that lie `step` apart.
void normalize(float* scores, int count, int step) {
    float highest = scores[0];
    for (int c = 1; c < count; ++c) {
        highest = highest > scores[c * step] ? highest : scores[c * step];
    }
    float sum = 0;
    for (int c = 0; c < count; ++c) {
        sum += std::exp(scores[c * step] - highest);
    }
    const float logSum = highest + std::log(sum);
    for (int c = 0; c < count; ++c) {
        scores[c * step] = std::exp(scores[c * step] - logSum);
    }
}

}  // namespace

void SoftmaxLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    if (bottom.channels() == 1) {
        ZR_ASSERT_EQ(bottom.size(), 2);
        top_.init(1, 1, 1, 1);
        *top_.data() = softmaxProbability(bottom.data(), 2, 1) >= threshold_ ? 1 : 0;
        return;
    }

    top_ = bottom;
    if (top_.size() == 0) {
        return;
    }
    for (int n = 0; n < top_.num(); ++n) {
        for (int position = 0; position < top_.area(); ++position) {
            normalize(top_.data(n, 0, 0, 0) + position, top_.channels(), top_.area());
        }
    }
}

void SoftmaxLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, threshold_);
}

void SoftmaxLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, threshold_);
}

void SoftmaxLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.construct(source.quotedName(), threshold_);
    source.finish();
}

bool SoftmaxLayer::compare(const BaseLayer& other) const {
    const auto* twin = dynamic_cast<const SoftmaxLayer*>(&other);
    return twin && ZR::equal(threshold_, twin->threshold_);
}
