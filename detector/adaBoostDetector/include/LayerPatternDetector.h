#pragma once

#include <vector>

#include "AbsFeature.h"
#include "CascadedClassifier.h"
#include "DetectorData.h"

/// Scans one layer of an RMCT pyramid with a list of cascades. It owns neither them nor the images.
///
/// Given the integral of a motion image it scans only the blocks that moved. Given a motion
/// classifier and a motion pyramid as well, both at half the resolution, it runs the cascades only
/// on the windows that the motion classifier accepts. A layer that its pyramid has not computed,
/// or whose codes are not of the mono layer's size, has no hits.
class LayerPatternDetector {
public:
    LayerPatternDetector() = default;
    /// A copy has the same classifiers and zoom, and no images.
    LayerPatternDetector(const LayerPatternDetector& other);
    LayerPatternDetector& operator=(const LayerPatternDetector& other);

    /// Gives `dst` its own copy of a table as long as this detector's shifts.
    void copySharedShifts(const ZR::SharedArray<int>& src, ZR::SharedArray<int>& dst) const;

    /// Asserts that there are some, and `CascadedClassifier::checkPlacement` of each.
    void setClassifiers(std::vector<CascadedClassifier*> classifiers);
    /// Its first stage needs a Haar feature and it needs a second stage; null for none. Asserts
    /// `CascadedClassifier::checkPlacement`, which every scan asks again.
    void setMotionClassifier(CascadedClassifier* classifier);
    void setActiveZoom(float zoom) { activeZoom_ = zoom; }

    /// Takes a frame's images. `integral` must be an integral image. The motion data may be null;
    /// the pyramid counts only together with the integral, which must have the full or half the
    /// width of `integral`.
    void setData(const ZR::Image* integral, const ZR::RmctPyramid* pyramid, int layer,
                 const ZR::Image* motionIntegral, const ZR::RmctPyramid* motionPyramid);

    /// Whether `region` asks for this zoom and for the width that the first cascade has at it.
    bool inDetectRegion(const ZR::DetectRegion& region) const;
    /// The part of the frame that a search of `region` reads, not clipped to the frame.
    ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& region) const;

    /// Replaces `objects` by the hits, in layer coordinates, for a region in frame coordinates.
    void detect(std::vector<AdaObject>& objects, const ZR::DetectRegion& region, int step);

    // The scans behind `detect`. They take a region in layer coordinates and append their hits.

    /// Runs `detectBase` on the blocks that moved; a region under 32 pixels has no blocks.
    void detectWithMotionOptimization(std::vector<AdaObject>& objects,
                                      const ZR::DetectRegion& region, int step);
    /// `detectMotionStatic` where the data and the step allow it, else `detectStatic`.
    void detectBase(std::vector<AdaObject>& objects, const ZR::DetectRegion& region, int step);
    void detectStatic(std::vector<AdaObject>& objects, const ZR::DetectRegion& region, int step);
    /// Runs every cascade, whatever the region's angles and side. It activates them for this layer
    /// itself (`activateMotionStatic`): other layers may share them.
    void detectMotionStatic(std::vector<AdaObject>& objects, const ZR::DetectRegion& region);

    /// Asserts that there are cascades, a motion classifier that is none of them, and motion data,
    /// and `CascadedClassifier::checkPlacement` of each classifier.
    void activateMotionStatic();

private:
    void prepareShifts();
    ZR::Rect toLayer(const ZR::Rect& rect) const;
    ZR::Size blockSize() const;
    bool windowFits(const ZR::Size& size, const ZR::Image& codes, const ZR::Point& inCodes,
                    const ZR::Image& integral, const ZR::Point& inIntegral) const;
    bool hasMotion(const ZR::Point& inRmct, const ZR::Point& inIntegral) const;
    void runCascades(std::vector<AdaObject>& objects, const ZR::Point& window) const;

    /// The window step of `detectMotionStatic`, and by how much its motion data is smaller.
    int motionStep_ = 2;
    /// The step in the motion codes that matches it.
    int motionRmctStep_ = 1;
    float activeZoom_ = 0;
    std::vector<CascadedClassifier*> pClassifiers_;
    CascadedClassifier* pMotionClassifier_ = nullptr;
    /// The first stage of the motion classifier.
    ZR::SharedPtr<AbsFeature> absFeature_;

    const ZR::Image* pMono_ = nullptr;
    const ZR::Image* pRmct_ = nullptr;
    const ZR::Image* pRmctMotion_ = nullptr;
    const ZR::Image* pIntegral_ = nullptr;
    const ZR::Image* pMotionIntegral_ = nullptr;
    /// By how much the motion integral is smaller than the frame's: 1 or 2.
    int motionScale_ = 0;

    /// Entry i is the frame coordinate of the layer coordinate i, at `shiftsZoom_`.
    ZR::SharedArray<int> shifts_;
    int shiftsSize_ = 0;
    float shiftsZoom_ = 0;
};
