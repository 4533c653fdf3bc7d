#include "HeatMapPosition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_ImageStatistics.h"
#include "ZR_Math.h"
#include "ZR_Utils.h"

namespace {

constexpr const char* FIRST_VERSION_WITH_BASE_ASPECT = "Version 4";

constexpr int RESULT_VALUES = 3;
constexpr float LEVELS_PER_UNIT = 256;
/// The cells around a peak that refine it.
constexpr ZR::Rect REFINEMENT_WINDOW(-2, -2, 3, 3);

/// A location as the oldest files store it.
struct OldRelativeLocation {
    float zoom;
    ZR::PointF shift;
    float angle;
    float aspect;
};

void readOldLocations(ZR::ArchiveI& archive, std::vector<ZR::RelativeLocation>& locations) {
    std::vector<OldRelativeLocation> stored;
    readRecord(archive, stored);
    locations.resize(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const OldRelativeLocation& old = stored[i];
        locations[i] = {old.zoom, old.shift, old.angle, old.aspect, locations[i].baseAspect};
    }
}

ZR::Point toCell(const ZR::PointF& point) {
    return {ZR::saturateCast<int>(point.x), ZR::saturateCast<int>(point.y)};
}

/// The cells of `heatMap` that `offsets` cover when placed at `cell`.
ZR::Rect windowAt(const ZR::Rect& offsets, const ZR::Point& cell, const ZR::Image& heatMap) {
    return offsets.shifted(cell.x, cell.y).intersection(heatMap.rect());
}

ZR::ObjectLocation locationOf(const ZR::Rect& rect) {
    return ZR::ObjectLocation(ZR::toFloat(rect));
}

std::string locationSource(const ZR::RelativeLocation& location) {
    for (const float value : {location.zoom, location.shift.x, location.shift.y, location.angle,
                              location.aspect, location.baseAspect}) {
        ZR_ASSERT(std::isfinite(value), "no literal for " << location);
    }
    return "ZR::" + ZR::replaceString(ZR::toStr(location), "PointF", "ZR::PointF");
}

}  // namespace

HeatMapPosition::HeatMapPosition(const std::string& name, float scaleX, float scaleY)
    : BaseLayer(name) {
    ZR_ASSERT(ZR::equal(scaleX, scaleY), "scaleX != scaleY");
    relativeLocations_.emplace_back(scaleX, ZR::PointF(), 0, 0, 0);
}

void HeatMapPosition::addHeatmap(const ZR::Size& size, const ZR::RelativeLocation& location) {
    mapsFromChannels_ = false;
    heatMapsSizes_.push_back(size);
    relativeLocations_.push_back(location);
}

void HeatMapPosition::addHeatmap(const ZR::Size& size, const ZR::Rect& rect) {
    ZR_ASSERT_NE(patchSize_, ZR::Size());
    addHeatmap(size, ZR::RelativeLocation(locationOf(ZR::Rect(patchSize_)), locationOf(rect)));
}

void HeatMapPosition::fixMapsAsChannels() {
    const auto otherSize = [this](const ZR::Size& size) { return size != heatMapsSizes_.front(); };
    ZR_ASSERT(!heatMapsSizes_.empty() &&
                  std::none_of(heatMapsSizes_.begin(), heatMapsSizes_.end(), otherSize),
              name_ << " has no maps of one size to take as channels");
    mapsFromChannels_ = true;
}

void HeatMapPosition::checkHeatMaps() const {
    ZR_ASSERT_EQ(heatMapsSizes_.size(), relativeLocations_.size());
    for (const ZR::Size& size : heatMapsSizes_) {
        ZR_ASSERT(!size.isEmpty(), "bad heat map " << size);
        checkedSize({1, 1, size.height, size.width});
    }
}

void HeatMapPosition::checkChannelMaps(const Blob& bottom) const {
    const ZR::Size& fixed = heatMapsSizes_.front();
    const ZR::Size size(bottom.width(), bottom.height());
    const int count = static_cast<int>(heatMapsSizes_.size());
    ZR_ASSERT(bottom.channels() == count && size == fixed,
              name_ << " decodes " << count << " maps of " << fixed << " since its first pass, not "
                    << bottom.channels() << " of " << size);
}

void HeatMapPosition::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    ZR_ASSERT_GE(bottom.width(), 1);
    ZR_ASSERT_GE(bottom.height(), 1);
    if (!heatMapsSizes_.empty()) {
        computeMultiPosition(bottom);
        return;
    }
    ZR_ASSERT(!relativeLocations_.empty(), name_ << " has no heat maps");
    ZR_ASSERT_GE(bottom.channels(), 1);
    // Only a pass that is taken fixes the maps: a refused one leaves the layer as it was.
    const std::vector<ZR::RelativeLocation> locations = relativeLocations_;
    heatMapsSizes_.assign(bottom.channels(), ZR::Size(bottom.width(), bottom.height()));
    relativeLocations_.resize(bottom.channels(), locations.front());
    mapsFromChannels_ = true;
    try {
        computeMultiPosition(bottom);
    } catch (...) {
        heatMapsSizes_.clear();
        relativeLocations_ = locations;
        mapsFromChannels_ = false;
        throw;
    }
}

void HeatMapPosition::computeMultiPosition(const Blob& bottom) {
    const int numHeatMaps = static_cast<int>(relativeLocations_.size());
    ZR_ASSERT_EQ(numHeatMaps, int(heatMapsSizes_.size()));
    checkHeatMaps();
    if (mapsFromChannels_) {
        checkChannelMaps(bottom);
    }
    int64_t totalSize = 0;
    for (const ZR::Size& size : heatMapsSizes_) {
        totalSize += size.area();
    }
    ZR_ASSERT_EQ(totalSize, bottom.size());

    top_.init(1, numHeatMaps, 1, RESULT_VALUES);
    const bool isPair = numHeatMaps == 2 && region_.width() != 0 && region_.height() != 0;
    const float* values = bottom.data();
    for (int i = 0; i < numHeatMaps; ++i) {
        float* result = top_.data(0, i, 0, 0);
        if (isPair) {
            computeRegionPosition(values, result, relativeLocations_[i], heatMapsSizes_[i], i);
        } else {
            computePosition(values, result, relativeLocations_[i], heatMapsSizes_[i], i);
        }
        values += heatMapsSizes_[i].area();
    }
}

void HeatMapPosition::computePosition(const float* values, float* result,
                                      const ZR::RelativeLocation& location, const ZR::Size& size,
                                      int /*index*/) {
    ZR::Image heatMap;
    useScratch(heatMap, size);
    const ZR::PointF peak = denormHeatMap(values, heatMap);
    writeResult(heatMap, location, peak, result);
}

void HeatMapPosition::computeRegionPosition(const float* values, float* result,
                                            const ZR::RelativeLocation& location,
                                            const ZR::Size& size, int index) {
    if (index == 0) {
        firstHeatMap_.create(size, ZR::COLOR_MODE_MONO);
        denormHeatMap(values, firstHeatMap_);
        firstLocation_ = location;
        firstResult_ = result;
        return;
    }

    ZR_ASSERT(firstResult_, "the first heat map of the pair is missing");
    ZR::Image heatMap;
    useScratch(heatMap, size);
    denormHeatMap(values, heatMap);
    ZR::PointF first;
    ZR::PointF second;
    searchPairPoints(first, second, heatMap);
    writeResult(firstHeatMap_, firstLocation_, first, std::exchange(firstResult_, nullptr));
    writeResult(heatMap, location, second, result);
}

void HeatMapPosition::useScratch(ZR::Image& image, const ZR::Size& size) {
    scratch_.resize(checkedSize({1, 1, size.height, size.width}));
    image.createRef(scratch_.data(), size, ZR::COLOR_MODE_MONO);
}

ZR::PointF HeatMapPosition::denormHeatMap(const float* values, ZR::Image& heatMap) {
    ZR_CHECK_PIXELS(heatMap);
    int best = 0;
    ZR::PointF peak;
    for (int y = 0; y < heatMap.height(); ++y) {
        for (int x = 0; x < heatMap.width(); ++x) {
            // Compared before clamping, so that the stronger of two saturated cells wins.
            const int level = ZR::saturateCast<int>(*values++ * LEVELS_PER_UNIT);
            if (level > best) {
                best = level;
                peak = ZR::toFloat(ZR::Point(x, y));
            }
            *heatMap.data(x, y) = ZR::saturateCast<ZR::uchar>(level);
        }
    }
    return peak;
}

bool HeatMapPosition::heatMapToResult(const ZR::Image& heatMap,
                                      const ZR::RelativeLocation& location, ZR::PointF& point,
                                      float* result) const {
    ZR_CHECK_PIXELS(heatMap);
    const ZR::Rect window = windowAt(REFINEMENT_WINDOW, toCell(point), heatMap);
    float sum = 0;
    ZR::PointF moment;
    for (int y = window.top; y < window.bottom; ++y) {
        for (int x = window.left; x < window.right; ++x) {
            const float level = *heatMap.data(x, y);
            sum += level;
            moment = moment + ZR::toFloat(ZR::Point(x, y)) * level;
        }
    }
    if (sum == 0) {
        return false;
    }

    point = {moment.x / sum, moment.y / sum};
    // The offset counts in patch widths along both axes.
    const ZR::PointF offset = location.getPointInverse(heatMap.size(), point);
    const ZR::PointF patch = ZR::toFloat(ZR::Point(patchSize_.width, patchSize_.height));
    result[0] = (patch.x - 1) * 0.5f + patch.x * offset.x;
    result[1] = (patch.y - 1) * 0.5f + patch.x * offset.y;
    result[2] = sum / static_cast<float>(window.area());
    return true;
}

void HeatMapPosition::writeResult(const ZR::Image& heatMap, const ZR::RelativeLocation& location,
                                  ZR::PointF point, float* result) const {
    if (!heatMapToResult(heatMap, location, point, result)) {
        std::fill_n(result, RESULT_VALUES, 0.0f);
    }
}

void HeatMapPosition::searchPairPoints(ZR::PointF& first, ZR::PointF& second,
                                       const ZR::Image& secondHeatMap) const {
    ZR_CHECK_PIXELS(secondHeatMap);
    // A window that misses the second map is empty, and so stands for the whole of it.
    int best = 0;
    for (int y = 0; y < firstHeatMap_.height(); ++y) {
        for (int x = 0; x < firstHeatMap_.width(); ++x) {
            const int level = *firstHeatMap_.data(x, y);
            if (level == 0) {
                continue;
            }
            const ZR::Rect window = windowAt(region_, {x, y}, secondHeatMap);
            const int sum = level + ZR::imageMax(secondHeatMap, window);
            if (sum > best) {
                best = sum;
                first = ZR::toFloat(ZR::Point(x, y));
            }
        }
    }
    const ZR::Point peak =
        ZR::findGlobalMaximum(secondHeatMap, windowAt(region_, toCell(first), secondHeatMap));
    second = ZR::toFloat(peak);
}

void HeatMapPosition::serialize(ZR::ArchiveO& archive) const {
    checkHeatMaps();
    writeRecord(archive, patchSize_, heatMapsSizes_, relativeLocations_);
    if (isAtLeast(archive, NN_NEWEST_VERSION.c_str())) {
        writeRecord(archive, mapsFromChannels_);
    } else {
        // An older record would read back as maps that take any bottom they fill.
        ZR_ASSERT(!mapsFromChannels_, name_ << " holds its bottom's channels as maps, which "
                                            << archive.getVersion() << " cannot record");
    }
}

const std::string& HeatMapPosition::fileVersion() const {
    return mapsFromChannels_ ? NN_NEWEST_VERSION : NN_CLASSIFIER_VERSION;
}

void HeatMapPosition::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, patchSize_, heatMapsSizes_);
    if (isAtLeast(archive, FIRST_VERSION_WITH_BASE_ASPECT)) {
        readRecord(archive, relativeLocations_);
    } else {
        readOldLocations(archive, relativeLocations_);
    }
    // Older files keep the maps of a scaled layer as maps added one by one.
    mapsFromChannels_ = false;
    if (isAtLeast(archive, NN_NEWEST_VERSION.c_str())) {
        readRecord(archive, mapsFromChannels_);
    }
    checkHeatMaps();
}

void HeatMapPosition::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    checkHeatMaps();
    source.construct(source.quotedName());
    source.call(source.variable(), "setPatchSize", "ZR::" + ZR::toStr(patchSize_));
    for (size_t i = 0; i < heatMapsSizes_.size(); ++i) {
        source.call(source.variable(), "addHeatmap", "ZR::" + ZR::toStr(heatMapsSizes_[i]),
                    locationSource(relativeLocations_[i]));
    }
    if (mapsFromChannels_) {
        source.addStatement(source.variable() + ".fixMapsAsChannels()");
    }
    source.finish();
}

bool HeatMapPosition::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &HeatMapPosition::patchSize_, &HeatMapPosition::heatMapsSizes_,
                      &HeatMapPosition::relativeLocations_, &HeatMapPosition::mapsFromChannels_);
}
