/*
 * Finds or checks an object by running a network on a patch around its known location. Both
 * overloads of detect() for the chain and the state graph lead to the one that takes an image.
 * That one moves the location from the object to the patch, cuts the patch, lets the routine of
 * the mode correct or reset the location, and moves it back. Between calls the tracker keeps its
 * scratch patch and the last aggregator, into which some modes write, so the state-graph overload
 * must store the aggregator before it detects.
 */
#include "NnTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <ostream>

#include "ZR_Draw.h"
#include "ZR_ImageTransform.h"
#include "ZR_Utils.h"

namespace {

// Indexed by the enum's value, so the order must be that of Type::Value: entry 9 is VERIFIER. The
// assertion below compares only the count and does not notice two swapped names.
constexpr const char* TYPE_NAMES[] = {
    "UNDEFINED",         "POSITION", "REGRESSION_LOCATION", "LOCATION",       "LOCATION_ANGLE",
    "LOCATION_SIZE",     "ZOOM",     "ZOOM_ANGLE",          "SIDE",           "VERIFIER",
    "HEAT_MAP_SKELETON", "SKELETON", "STEREO_SKELETON",     "HAND_DISPARITY", "MT_CNN",
    "SVM_VERIFIER"};
static_assert(std::size(TYPE_NAMES) == NnTracker::Type::SVM_VERIFIER + 1);

constexpr double SVM_OBJECT_LABEL = 1;
constexpr double SVM_LABEL_TOLERANCE = 1e-15;

// Takes a copy, because reverse() works in place and the caller still needs the original.
ZR::RelativeLocation reversed(ZR::RelativeLocation location) {
    location.reverse();
    return location;
}

/// Along one axis: the centre of a span of `length` around `middle`, moved into 0 to `limit`. The
/// far edge wins for a span that does not fit, and only the near edge keeps half a pixel.
float centerInside(int64_t middle, int64_t length, int limit) {
    // With a limit of 100 and a length of 20, a middle of 5 moves to 10 and one of 95 moves to 90.
    // The 64 bits keep the sums of extreme coordinates from overflowing.
    const int64_t begin = middle - length / 2;
    // Counting from 0 at least sends every span longer than the limit this way, even one that
    // begins before 0: length 120 gives 100 - 60 = 40.
    if (std::max<int64_t>(begin, 0) + length > limit) {
        return static_cast<float>(limit - length / 2);
    }
    return begin < 0 ? static_cast<float>(length) / 2 : static_cast<float>(middle);
}

// For the extent of a turned box only the reach of a diagonal counts, not its direction.
int64_t largerMagnitude(int64_t a, int64_t b) {
    return std::max(std::abs(a), std::abs(b));
}

/// Moves `location` so that the upright box around its turned patch lies inside the image.
void moveInside(ZR::ObjectLocation& location, const ZR::Size& patchSize,
                const ZR::Size& imageSize) {
    // A copy with the proportions of the patch, used for measuring only: for a patch of 48 x 96 a
    // width of 30 gives a height of 60. Of `location` itself just the centre changes.
    ZR::ObjectLocation covered = location;
    covered.size.height = static_cast<float>(patchSize.height) * location.size.width /
                          static_cast<float>(patchSize.width);
    const ZR::Rect rect = ZR::truncated(covered.getRect());

    const float angle = ZR::degreeToRadian(location.angle);
    // Negated in 64 bits, because the smallest int has no positive counterpart.
    const int negatedWidth = ZR::saturateCast<int>(-int64_t{rect.width()});
    // The two diagonals of the box, turned. The larger reach of the two along an axis is the
    // extent of the upright box around it: 40 x 20 turned by 90 degrees needs 20 x 40.
    const ZR::Point first = ZR::rotate(ZR::Point(rect.width(), rect.height()), angle);
    const ZR::Point second = ZR::rotate(ZR::Point(negatedWidth, rect.height()), angle);

    location.center.x = centerInside((int64_t{rect.left} + rect.right) / 2,
                                     largerMagnitude(first.x, second.x), imageSize.width);
    location.center.y = centerInside((int64_t{rect.top} + rect.bottom) / 2,
                                     largerMagnitude(first.y, second.y), imageSize.height);
}

float verifierScore(const Blob& nnResults) {
    const float* outputs = nnResults.data();
    // A single output is the score already. Otherwise the first two count and further ones are
    // ignored: logits 0 and 3 give 1 / (1 + exp(-3)) = 0.953. There must be at least one output,
    // which the callers ask of runNetwork().
    if (nnResults.size() == 1) {
        return outputs[0];
    }
    // The softmax of two, in the form that no logit can turn into infinity over infinity.
    return static_cast<float>(1 / (1 + std::exp(double{outputs[0]} - double{outputs[1]})));
}

}  // namespace

// No constructor takes `secondImageData`. It has to be set through parameters() before a mode
// calls secondView(), which asserts that it is there.
NnTracker::Parameters::Parameters(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
                                  const ZR::SharedPtr<ZR::ImageData>& imageData,
                                  const ZR::RelativeLocation& relativeLocation,
                                  const ZR::RelativeLocation& reverseLocation, float threshold,
                                  bool adjustPatch, bool tryFlipped,
                                  const SVMDetector::svm_model& svmModel, float svmThreshold)
    : type(type),
      nnDetector(nnDetector),
      imageData(imageData),
      relativeLocation(relativeLocation),
      reverseLocation(reverseLocation),
      threshold(threshold),
      adjustPatch(adjustPatch),
      tryFlipped(tryFlipped),
      svmModel(svmModel),
      svmThreshold(svmThreshold) {}

// The way back is computed once, here. Whoever changes `relativeLocation` later through
// parameters() must change `reverseLocation` as well.
NnTracker::Parameters::Parameters(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
                                  const ZR::SharedPtr<ZR::ImageData>& imageData,
                                  const ZR::RelativeLocation& relativeLocation, float threshold,
                                  bool adjustPatch, bool tryFlipped,
                                  const SVMDetector::svm_model& svmModel, float svmThreshold)
    : Parameters(type, nnDetector, imageData, relativeLocation, reversed(relativeLocation),
                 threshold, adjustPatch, tryFlipped, svmModel, svmThreshold) {}

NnTracker::NnTracker(const Parameters& parameters) : parameters_(parameters) {}

NnTracker::NnTracker(Type::Value type, const ZR::SharedPtr<NnDetector>& nnDetector,
                     const ZR::RelativeLocation& relativeLocation, float threshold,
                     bool adjustPatch, bool tryFlipped)
    : parameters_(type, nnDetector, ZR::SharedPtr<ZR::ImageData>(), relativeLocation, threshold,
                  adjustPatch, tryFlipped, SVMDetector::svm_model(), 0) {}

std::string NnTracker::name() const {
    ZR_ASSERT_NOT_NULL(parameters_.nnDetector);
    ZR_ASSERT(parameters_.nnDetector->getName() != "", "nnDetector_: empty name");
    return "NnTracker " + parameters_.nnDetector->getName();
}

void NnTracker::detect(const ZR::Image& image, ZR::LocationState& location, bool& verified,
                       float& score) {
    if (!location.isSet()) {
        return;
    }
    // From here until the way back at the end, `location` describes the patch and not the object.
    location = parameters_.relativeLocation.getLocationState(location);
    const ZR::Size size = patchSize();
    // Must come before the patch is cut, so that the pixels and the location used for the way back
    // agree.
    if (parameters_.adjustPatch) {
        moveInside(location, size, image.size());
    }
    location.getPatch(image, size, patch_);

    // clang-format off
    switch (parameters_.type) {
        case Type::POSITION:            fixPosition(patch_, location, score); break;
        case Type::REGRESSION_LOCATION: fixRegressionLocation(patch_, location, score); break;
        case Type::LOCATION:            fixLocation(patch_, location, score); break;
        case Type::LOCATION_ANGLE:      fixLocationAngle(patch_, location, score); break;
        case Type::LOCATION_SIZE:       fixLocationSize(patch_, location, score); break;
        case Type::ZOOM:                fixZoom(patch_, location, score); break;
        case Type::ZOOM_ANGLE:          fixZoomAngle(patch_, location, score); break;
        case Type::SIDE:                fixSide(patch_, location, score); break;
        case Type::VERIFIER:            fixVerify(patch_, location, verified, score); break;
        case Type::HEAT_MAP_SKELETON:   fixSkeletonFromHeatMaps(patch_, location, score); break;
        case Type::SKELETON:            detectSkeleton(patch_, location, score, false); break;
        case Type::HAND_DISPARITY:      handDisparity(patch_, location, score); break;
        case Type::MT_CNN:              detectMtCnn(patch_, location, verified, score); break;
        case Type::STEREO_SKELETON:
            // patchSize() gave this mode only half the input's height. The second view supplies
            // the other half, so it has to be added before the network runs.
            stackSecondView(patch_, location);
            detectSkeleton(patch_, location, score, true);
            break;
        case Type::SVM_VERIFIER:
            fixSVMVerify(patch_, location, verified, score, parameters_.svmThreshold);
            break;
        // UNDEFINED ends here too, as does a number outside the enum.
        default:
            ZR_ASSERT(0, "wrong type: " << parameters_.type);
    }
    // clang-format on

    if (location.isSet()) {
        // Skipped after a rejection, since a location that was reset has no way back.
        location = parameters_.reverseLocation.getLocationState(location);
    }
    ZR_LOG_INFO(name() << location << " score = " << score);
}

void NnTracker::detect(DetectorData& data, const ZR::DetectRegion&, DetectorResult& result) {
    float score = 0;
    // The image comes in the colour mode that the network expects. `result.found` goes in as it is
    // and keeps its value in modes that do not judge.
    detect(data.getImage(network().getInputColorMode()), result.location, result.found, score);

    const Type::Value type = parameters_.type;
    // In the other modes a false flag is no verdict of this tracker, or, for MT_CNN, one that
    // leaves the location in place.
    if (!result.found && (type == Type::VERIFIER || type == Type::SVM_VERIFIER)) {
        result.reset();
    }
}

void NnTracker::detect(ZR::SharedPtr<ZR::StateAggregator>& aggregator) {
    ZR_ASSERT_NOT_NULL(aggregator);
    ZR_ASSERT_NOT_NULL(parameters_.imageData);
    // Stored before detecting, because the skeleton, disparity and landmark modes reach their
    // states through states(). It stays referenced until the next call replaces it.
    stateAggregator_ = aggregator;

    // A reference, so the location is updated inside the aggregator itself.
    ZR::LocationState& location = aggregator->get<ZR::LocationState>();
    // These values are also what gets written when the location is not set: not verified, with
    // score 0.
    bool verified = false;
    float score = 0;
    detect(parameters_.imageData->get(), location, verified, score);

    const Type::Value type = parameters_.type;
    if (type == Type::VERIFIER || type == Type::MT_CNN || type == Type::SVM_VERIFIER) {
        aggregator->get<VerifiedState>() = verified;
    }
    aggregator->get<ZR::ScoreState>() = score;
}

void NnTracker::fixVerify(ZR::Image& patch, ZR::LocationState& location, bool& verified,
                          float& score) const {
    score = verifierScore(runNetwork(patch, 1));
    // A score equal to the threshold is a rejection.
    verified = score > parameters_.threshold;

    if (!verified && parameters_.tryFlipped) {
        // A hit on the mirror image does not change the side: that is the SIDE mode's business.
        ZR::flipLeftRight(patch, patch);
        // Replaces the first score even when it is lower: with a threshold of 0.5, scores of 0.4
        // and then 0.1 report 0.1.
        score = verifierScore(runNetwork(patch, 1));
        verified = score > parameters_.threshold;
    }
    if (!verified) {
        // Tells detect() to skip the way back.
        location.reset();
    }
}

void NnTracker::fixSVMVerify(ZR::Image& patch, ZR::LocationState& location, bool& verified,
                             float& score, float svmThreshold) const {
    const Blob& nnResults = network().detect(patch);
    ZR_ASSERT_GE(nnResults.size(), 1);

    // One node more than there are outputs. The last keeps its end mark, at which svm_predict()
    // stops reading.
    std::vector<SVMDetector::svm_node> features(nnResults.size() + 1, SVMDetector::END_OF_NODES);
    for (int i = 0; i < nnResults.size(); ++i) {
        // Feature indices start at 1: outputs 0.5 and 2 become (1, 0.5) and (2, 2).
        features[i] = {i + 1, nnResults.data()[i]};
    }
    // Outputs that are not finite say nothing of the patch, whichever label the model's decision
    // would then fall to.
    const bool finite = std::all_of(nnResults.data(), nnResults.data() + nnResults.size(),
                                    [](float output) { return std::isfinite(output); });
    // The finite check stands first, so the model is not even asked about other outputs. The label
    // is a double and is therefore compared with a tolerance.
    verified = finite && std::abs(SVMDetector::svm_predict(&parameters_.svmModel, features.data(),
                                                           svmThreshold) -
                                  SVM_OBJECT_LABEL) <= SVM_LABEL_TOLERANCE;
    // Only the verdict, not the distance from the decision boundary.
    score = verified ? 1 : 0;
    if (!verified) {
        location.reset();
    }
}

ZR::Size NnTracker::patchSize() const {
    const ZR::Size& input = network().getSize();
    switch (parameters_.type) {
        case Type::STEREO_SKELETON:
            // Two views share the input, one above the other: an input of 96 x 128 takes patches
            // of 96 x 64.
            return {input.width, input.height / 2};
        case Type::HAND_DISPARITY:
            // Width and height change places, since the input's height holds the patch and the
            // three patch widths of the strip: an input 48 wide and 256 high gives a patch 256 / 4
            // = 64 wide and 48 high.
            return {input.height / (1 + STRIP_PATCHES), input.width};
        default:
            return input;
    }
}

NnDetector& NnTracker::network() const {
    ZR_ASSERT_NOT_NULL(parameters_.nnDetector);
    return *parameters_.nnDetector;
}

const Blob& NnTracker::runNetwork(const ZR::Image& patch, int minOutputs) const {
    const Blob& nnResults = network().detect(patch);
    // Lets the callers read that many outputs without checks of their own. More outputs than that
    // are accepted.
    ZR_ASSERT_GE(nnResults.size(), minOutputs, "too few outputs for " << parameters_.type);
    return nnResults;
}

const ZR::Image& NnTracker::secondView() const {
    ZR_ASSERT_NOT_NULL(parameters_.secondImageData);
    return parameters_.secondImageData->get();
}

ZR::StateAggregator& NnTracker::states() const {
    // Only the state-graph overload of detect() fills this, so modes that need it assert in a
    // detector chain.
    ZR_ASSERT_NOT_NULL(stateAggregator_);
    return *stateAggregator_;
}

std::ostream& operator<<(std::ostream& stream, NnTracker::Type::Value type) {
    // The cast turns a negative value into a huge one, so a single comparison covers both ends.
    if (static_cast<size_t>(type) >= std::size(TYPE_NAMES)) {
        // Written as an integer, since streaming `type` itself would call this operator again
        // without end.
        return stream << static_cast<int32_t>(type);
    }
    return stream << TYPE_NAMES[type];
}
