#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "BaseDetector.h"
#include "NNDetector.h"
#include "ZR_BaseDetector.h"
#include "ZR_ImageData.h"
#include "ZR_LocationState.h"
#include "ZR_RelativeLocation.h"
#include "ZR_TrackingStates.h"
#include "svmDetector.h"

/// Cuts a patch around a known location and runs a network on it, to verify the location, refine it
/// or measure something there. It serves as a stage of a detector chain and as a node of the state
/// graph. Trackers that share a network serve one caller at a time between them.
class NnTracker : public ::BaseDetector, public ZR::BaseDetector {
public:
    /// What the network's outputs mean: see the mode routines below.
    struct Type {
        enum Value : int32_t {
            UNDEFINED,
            POSITION,
            REGRESSION_LOCATION,
            LOCATION,
            LOCATION_ANGLE,
            LOCATION_SIZE,
            ZOOM,
            ZOOM_ANGLE,
            SIDE,
            VERIFIER,
            HEAT_MAP_SKELETON,
            SKELETON,
            STEREO_SKELETON,
            HAND_DISPARITY,
            MT_CNN,
            SVM_VERIFIER
        };
    };

    struct Parameters {
        Type::Value type;
        ZR::SharedPtr<NnDetector> nnDetector;
        /// The frame, for the state graph only.
        ZR::SharedPtr<ZR::ImageData> imageData;
        /// The other camera's frame, for STEREO_SKELETON and HAND_DISPARITY.
        ZR::SharedPtr<ZR::ImageData> secondImageData;
        /// From the object to the patch, and back.
        ZR::RelativeLocation relativeLocation;
        ZR::RelativeLocation reverseLocation;
        /// The score that VERIFIER and HEAT_MAP_SKELETON must exceed.
        float threshold;
        /// Moves a patch that reaches beyond the image back inside.
        bool adjustPatch;
        /// Gives a patch that VERIFIER rejects a second chance, mirrored.
        bool tryFlipped;
        /// For SVM_VERIFIER. The model's arrays are not owned and must outlive the tracker.
        SVMDetector::svm_model svmModel;
        float svmThreshold;

        Parameters(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
                   const ZR::SharedPtr<ZR::ImageData>& imageData,
                   const ZR::RelativeLocation& relativeLocation,
                   const ZR::RelativeLocation& reverseLocation, float threshold, bool adjustPatch,
                   bool tryFlipped, const SVMDetector::svm_model& svmModel, float svmThreshold);
        /// The way back is `relativeLocation` reversed.
        Parameters(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
                   const ZR::SharedPtr<ZR::ImageData>& imageData,
                   const ZR::RelativeLocation& relativeLocation, float threshold, bool adjustPatch,
                   bool tryFlipped, const SVMDetector::svm_model& svmModel, float svmThreshold);
    };

    ZR_STATE_TAG(VerifiedState);
    ZR_STATE_TAG(DisparityState);
    ZR_STATE_TAG(MtCnnAlignment);
    using VerifiedState = ZR::NumericState<bool, _VerifiedState>;
    /// How many pixels further right the object lies in the second view.
    using DisparityState = ZR::NumericState<float, _DisparityState>;
    /// Five landmarks in image coordinates.
    using MtCnnAlignment = ZR::InheritedState<std::vector<ZR::PointF>, _MtCnnAlignment>;

    explicit NnTracker(const Parameters& parameters);
    /// For a detector chain: without image sources and without an SVM.
    NnTracker(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
              const ZR::RelativeLocation& relativeLocation, float threshold, bool adjustPatch,
              bool tryFlipped);

    Parameters& parameters() { return parameters_; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    /// Named after the network; asserts that it has a name. Not an override: a detector set must be
    /// able to list a tracker whose network has none.
    std::string name() const;
#pragma GCC diagnostic pop

    /// Runs the mode on the patch around `location`, which it updates; does nothing when that is
    /// not set. `verified` and `score` keep their values unless the mode has some. After a failed
    /// assertion `location` may be that of the patch.
    void detect(const ZR::Image& image, ZR::LocationState& location, bool& verified, float& score);
    /// Works on the result's location and found flag, and resets a result that VERIFIER or
    /// SVM_VERIFIER rejects. The score is dropped.
    void detect(DetectorData& data, const ZR::DetectRegion& region,
                DetectorResult& result) override;
    /// Works on `imageData` and the `LocationState`; writes the `ScoreState` and, in the three
    /// verifying modes, the `VerifiedState`.
    void detect(ZR::SharedPtr<ZR::StateAggregator>& aggregator) override;

    // The mode routines. `location` is that of `patch`, which they may overwrite. Each asserts on a
    // patch of an area without pixels, runs the network and asserts that it has the outputs listed;
    // those in brackets are optional. Positions and lengths come in patch pixels.

    /// Outputs: one score, or the logits of background and object. Resets a rejected location.
    void fixVerify(ZR::Image& patch, ZR::LocationState& location, bool& verified,
                   float& score) const;
    /// Outputs: the features of the SVM, whose label 1 is the object. Resets a rejected location.
    void fixSVMVerify(ZR::Image& patch, ZR::LocationState& location, bool& verified, float& score,
                      float svmThreshold) const;

    // Refining the location. Confidences run from 0 to 255 and become scores from 0 to 1.

    /// Outputs: x, y, [confidence].
    void fixPosition(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: side length, x, y.
    void fixRegressionLocation(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: x, y and confidence of the box's left end, then of its right end. The angle stays.
    void fixLocation(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// The same, and turns the box along the line between the two ends.
    void fixLocationAngle(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: x, y, confidence, side length, unused, confidence.
    void fixLocationSize(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: relative growth, [confidence]. The size changes by a tenth at most.
    void fixZoom(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: relative growth, turn in degrees, [confidence].
    void fixZoomAngle(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Outputs: the confidences that the side is right and that it is wrong.
    void fixSide(ZR::Image& patch, ZR::LocationState& location, float& score) const;

    // These write into the aggregator of the last state-graph call, and assert that there was one.

    /// Outputs: a heat map for each point of the `SkeletonState`. The score is the lowest of the
    /// `ScoresState`; unless it exceeds the threshold the points are dropped.
    void fixSkeletonFromHeatMaps(ZR::Image& patch, ZR::LocationState& location, float& score);
    /// Outputs: x, y and score of each point of the `SkeletonState`; the score is their mean. With
    /// `stereo` the patch is two views, one above the other.
    void detectSkeleton(ZR::Image& patch, ZR::LocationState& location, float& score,
                        bool stereo) const;
    /// Outputs: exactly x, y and score of the object in a strip of the second view, which give the
    /// `DisparityState`. Both views must be MONO.
    void handDisparity(ZR::Image& patch, ZR::LocationState& location, float& score) const;
    /// Three output layers: shift and growth of the box in x and y; five x, then five y of the
    /// `MtCnnAlignment`; the scores of background and object. A rejected location stays as it is.
    void detectMtCnn(ZR::Image& patch, ZR::LocationState& location, bool& verified,
                     float& score) const;

    /// For each channel, the centre of mass around its peak in patch pixels, and that mass. The
    /// maps lie centred on the patch at an eighth of its resolution. Asserts that there are some.
    void findSkeletonPoints(const ZR::Image& patch, const Blob& heatMaps,
                            std::vector<float>& scores, std::vector<ZR::PointF>& points) const;

private:
    /// How many patches wide the strip is that HAND_DISPARITY searches in the second view.
    static constexpr int STRIP_PATCHES = 3;

    ZR::Size patchSize() const;
    /// Puts the second view's patch, found by the `DisparityState`, on top of `patch`.
    void stackSecondView(ZR::Image& patch, const ZR::ObjectLocation& location) const;

    // Each of these asserts that what it returns is there.
    NnDetector& network() const;
    const Blob& runNetwork(const ZR::Image& patch, int minOutputs) const;
    const ZR::Image& secondView() const;
    ZR::StateAggregator& states() const;

    Parameters parameters_;
    ZR::SharedPtr<ZR::StateAggregator> stateAggregator_;
    /// Scratch, kept so that a frame costs no allocation.
    ZR::Image patch_;
};

/// Writes the mode's name, or the number of a value that has none.
std::ostream& operator<<(std::ostream& stream, NnTracker::Type::Value type);
