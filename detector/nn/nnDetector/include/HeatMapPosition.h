#pragma once

#include "BaseLayer.h"
#include "ZR_RelativeLocation.h"

/// Turns the heat maps that follow one another in its bottom into points: for each a channel of x,
/// y (in pixels of the network's input patch) and a score from 0 to 255. A map without a value of
/// at least 1/256 gives three zeros.
class HeatMapPosition : public BaseLayer {
public:
    explicit HeatMapPosition(const std::string& name) : BaseLayer(name) {}
    /// Takes each channel of the bottom as a map over the middle `scaleX` of the patch; asserts
    /// that the scales are equal. The first pass that is taken fixes the number and size of the
    /// maps, and later passes assert that the bottom has them. The layer cannot be stored before
    /// that pass. Its maps are then stored as its bottom's channels, which takes a file of
    /// `NN_NEWEST_VERSION`; a file older than that reads them back as maps added one by one.
    HeatMapPosition(const std::string& name, float scaleX, float scaleY);

    NN_LAYER(HeatMapPosition);
    const std::string& fileVersion() const override;

    void setPatchSize(const ZR::Size& patchSize) { patchSize_ = patchSize; }
    /// With exactly two maps, a region with an area makes them a pair: the second point is sought
    /// in `region` around the first. Neither stored, generated nor compared.
    void setRegion(const ZR::Rect& region) { region_ = region; }

    /// Appends a map of `size` cells that lies at `location` in the patch.
    void addHeatmap(const ZR::Size& size, const ZR::RelativeLocation& location);
    /// The same for one that covers `rect`; asserts that the patch size is set.
    void addHeatmap(const ZR::Size& size, const ZR::Rect& rect);
    /// Takes the maps added so far as the channels of the bottom, as the first pass of a scaled
    /// layer does; asserts that there are maps and that they have one size. Generated source calls
    /// it for such a layer.
    void fixMapsAsChannels();

    // The steps of `forward`. A `result` takes three floats.

    /// Decodes all maps; asserts that they fill `bottom` exactly, and that they are its channels
    /// when they were taken from a first pass.
    void computeMultiPosition(const Blob& bottom);
    /// Decodes one map by itself.
    void computePosition(const float* values, float* result, const ZR::RelativeLocation& location,
                         const ZR::Size& size, int index);
    /// Index 0 keeps the first map of a pair and its `result`; any other then decodes both.
    void computeRegionPosition(const float* values, float* result,
                               const ZR::RelativeLocation& location, const ZR::Size& size,
                               int index);

    // These three assert on a map image of an area without pixels.

    /// Fills a MONO image with the values times 256, clamped, and returns the first strongest cell.
    static ZR::PointF denormHeatMap(const float* values, ZR::Image& heatMap);
    /// Moves `point` to the centroid of the 5 x 5 cells around it and writes the result; false,
    /// with nothing written, when they are all zero.
    bool heatMapToResult(const ZR::Image& heatMap, const ZR::RelativeLocation& location,
                         ZR::PointF& point, float* result) const;
    /// Finds the cells of the kept and the second map with the greatest sum that the region allows.
    void searchPairPoints(ZR::PointF& first, ZR::PointF& second,
                          const ZR::Image& secondHeatMap) const;

private:
    void checkHeatMaps() const;
    void checkChannelMaps(const Blob& bottom) const;
    /// Makes `image` a MONO view of the scratch, which serves maps of all sizes in turn.
    void useScratch(ZR::Image& image, const ZR::Size& size);
    void writeResult(const ZR::Image& heatMap, const ZR::RelativeLocation& location,
                     ZR::PointF point, float* result) const;

    ZR::Size patchSize_;
    std::vector<ZR::Size> heatMapsSizes_;
    std::vector<ZR::RelativeLocation> relativeLocations_;
    /// True when the maps are the channels of the bottom of the first pass.
    bool mapsFromChannels_ = false;
    ZR::Image firstHeatMap_;
    ZR::RelativeLocation firstLocation_;
    ZR::Rect region_;
    /// Null unless a first map waits for its second.
    float* firstResult_ = nullptr;
    std::vector<ZR::uchar> scratch_;
};
