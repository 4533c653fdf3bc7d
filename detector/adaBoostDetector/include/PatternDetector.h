#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "BaseDetector.h"
#include "LayerPatternDetector.h"

class ClassifierRing;

/// Scans every layer of a frame's RMCT pyramid with a list of cascades, groups the hits and reports
/// the heaviest group. The cascades must outlive it.
class PatternDetector : public BaseDetector {
public:
    struct Parameters {
        /// Between windows, in layer pixels.
        int step;
        /// The least weight of a group; 0 leaves the hits ungrouped.
        int minNeighbours;
        /// The tolerance of the grouping.
        float eps;
        /// Object widths in frame pixels.
        ZR::RangeF widthRange;
        /// Scans only where the frame differs from the one before.
        bool useMotion = false;

        Parameters(int step, int minNeighbours, float eps, const ZR::RangeF& widthRange)
            : step(step), minNeighbours(minNeighbours), eps(eps), widthRange(widthRange) {}
    };

    PatternDetector() = default;
    /// Takes the ring's cascades for these angles and this side.
    PatternDetector(ClassifierRing* ring, const ZR::AngleRange& angleRange,
                    const ZR::Side::Value& side, const Parameters& parameters);

    /// The part of the frame that a search of `detectRegion` reads, not clipped to the frame. The
    /// pyramid of `data` is looked at only when none has been set.
    ZR::Rect getDataRoi(const DetectorData& data, const ZR::DetectRegion& detectRegion) override;
    /// Fills or resets `result`; leaves it alone when `data` is not computed.
    void detect(DetectorData& data, const ZR::DetectRegion& detectRegion,
                DetectorResult& result) override;
    /// Forgets the frame, its start zoom and the motion classifier.
    void reset() override;
    std::string name() override;

    Parameters& parameters() { return parameters_; }

    /// Changes of the list reach the scan when the number of layers changes next. The ring
    /// constructor, `addClassifier` and `setMotionOptimization` assert
    /// `CascadedClassifier::checkPlacement`, which every scan asks again.
    void addClassifier(CascadedClassifier* classifier);
    void clearClassifiers() { pClassifiers_.clear(); }

    /// Of the first cascade's last stage; 0 when there is none.
    int getClassifierThreshold() const;
    /// Of every cascade's last stage, and so for all detectors of the ring. `INT_MAX` changes
    /// nothing.
    void setClassifierThreshold(int threshold);

    /// Takes effect with the next `setData` that brings a motion pyramid; null for none.
    void setMotionOptimization(CascadedClassifier* motionClassifier);

    /// Sets up one layer detector a layer. Asserts that there are cascades, and that the first
    /// layer's zoom has not changed since the last `reset` or pyramid without layers. The layers
    /// keep the images of the last `setData`.
    void setPyramid(const ZR::RmctPyramid& rmctPyramid, const ZR::RmctPyramid* motionPyramid);
    /// Takes a frame's images, which must live until `detect` returns. The motion data may be null.
    void setData(const ZR::RmctPyramid& rmctPyramid, const ZR::Image& integral,
                 const ZR::Image* motionIntegral, const ZR::RmctPyramid* motionPyramid);

    /// Replaces `objects` by the groups in the images of the last `setData`, heaviest first, in the
    /// frame coordinates of the last pyramid; nothing before a pyramid is set. Those images must
    /// still live. Asserts when both the region's zooms and the parameters' widths are limited.
    void detect(std::vector<AdaObject>& objects, ZR::DetectRegion detectRegion);

private:
    /// The start zoom to keep for this pyramid; asserts that it does not change the one kept.
    std::optional<float> checkedStartZoom(const ZR::RmctPyramid& rmctPyramid) const;
    void addLayerHits(int layer, const ZR::DetectRegion& region, std::vector<AdaObject>& objects);

    Parameters parameters_{1, 1, 0.1f, ZR::RangeF()};
    /// Of the last frame. It may be gone by the next one, so `startZoom_` is kept by value.
    const ZR::RmctPyramid* pRmctPyramid_ = nullptr;
    std::optional<float> startZoom_;
    const ZR::RmctPyramid* pMotionPyramid_ = nullptr;
    /// Of the last `setData`.
    const ZR::Image* pIntegral_ = nullptr;
    std::vector<LayerPatternDetector> layerPatternDetectors_;
    std::vector<CascadedClassifier*> pClassifiers_;
    CascadedClassifier* pMotionClassifier_ = nullptr;
    ZR::Image motionImage_;
    ZR::Image motionIntegralImage_;
};

/// Writes all but `useMotion`. Cached detectors are keyed by this text.
std::ostream& operator<<(std::ostream& stream, const PatternDetector::Parameters& parameters);
