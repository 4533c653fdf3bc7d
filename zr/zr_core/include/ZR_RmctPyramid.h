#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ZR_ImagePyramid.h"

namespace ZR {

/// What the cascade scans: a pyramid of a frame with an RMCT code image for each layer. References
/// to its images stay valid until the next `init`.
class RmctPyramid {
public:
    void init(unsigned int numLevels, float start, float step);
    /// Chooses the start so that the middle layer has `middleZoom`, but not below `minStart`.
    void initRelative(unsigned int numLevels, float middleZoom, float step, float minStart);

    /// Copies a new MONO frame and marks every layer as not computed.
    void setMono(const Image& mono);

    /// Computes a layer once per frame. It is meaningful inside `rect`, in frame pixels.
    void computeLayer(int layer, const Rect& rect);
    void computeLayer(int layer);
    void compute(const Rect& rect);
    void compute();

    /// Releases the layers; the frame and the zooms stay.
    void freeMemory();

    /// The size of the frame.
    Size monoSize() const { return mono_.size(); }
    unsigned int numLayers() const { return pyramid_.numLayers(); }
    float zoomAtLayer(int layer) const;
    const Image& getMono(int layer) const;
    const Image& getRmct(int layer) const;

    /// Writes `dir`/mono_N`ext` and `dir`/rmct_N`ext` for each layer N.
    void save(const std::string& dir, const std::string& ext) const;

    /// Compares the layers' images only.
    bool operator==(const RmctPyramid& other) const;

private:
    int layerCount() const { return static_cast<int>(numLayers()); }

    Image mono_;
    ImagePyramid pyramid_;
    std::vector<Image> rmct_;
};

std::ostream& operator<<(std::ostream& stream, const RmctPyramid& pyramid);

}  // namespace ZR
