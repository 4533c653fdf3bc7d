#pragma once

#include <string>

#include "ZR_Image.h"
#include "ZR_LocationState.h"
#include "ZR_RmctPyramid.h"

/// A frame and the images that detectors derive from it; one per frame source, refilled each frame.
struct DetectorData {
    /// Each pyramid layer has this many times the zoom of the one before.
    static constexpr float ZOOM_STEP = 1.2f;

    /// Paths that a host attaches to the frame. They are carried, not read.
    std::string inputFramePart;
    std::string outputFramePart;
    std::string spareText;
    int spareValue = 0;

    /// A view of the last colour frame; a MONO frame leaves it as it was.
    ZR::Image bgr;
    /// Filled by `getImage`.
    ZR::Image rgb;
    ZR::Image mono;
    /// The frame before; on the first frame, that frame.
    ZR::Image prevMono;
    /// These two are valid inside the rectangle given to `compute`.
    ZR::Image integral;
    ZR::RmctPyramid rmctPyramid;

    /// How the caller made `mono` from its own input: reduced, turned by degrees, mirrored.
    int preprocessingZoom = 1;
    int preprocessingAngle = 0;
    bool preprocessingFlip = false;

    DetectorData();

    void setPyramidParameters(float startZoom, int numLayers);

    /// Takes a new MONO or BGR frame. Asserts, changing nothing, on a frame without pixels; on any
    /// other mode it asserts once `prevMono` has taken the present frame.
    void computeBase(const ZR::Image& image);
    /// Computes the integral image and the pyramid inside `rect`; an empty one releases them.
    void compute(const ZR::Rect& rect);
    /// Both steps. Asserts that `rect` lies inside `image`.
    void compute(const ZR::Image& image, const ZR::Rect& rect);

    /// For MONO, BGR and RGB, which is converted on every call.
    ZR::Image& getImage(ZR::ColorMode colorMode);

    /// Undoes the preprocessing for a location in `mono`. Its angle stays as it is.
    ZR::LocationState getInputLocationState(const ZR::LocationState& location) const;

    /// Releases the frames and what was computed from them; the pyramid keeps its zooms.
    void reset();

    /// Writes the integral image and the pyramid as image files, for debugging.
    void save(const std::string& directory, const std::string& extension) const;
};
