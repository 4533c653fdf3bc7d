// The modes that refine the location.

#include <cmath>

#include "NnTracker.h"
#include "ZR_Utils.h"

namespace {

constexpr float FULL_CONFIDENCE = 255;
// Limits fixZoom in both directions; fixZoomAngle grows the box without it.
constexpr float MAX_GROWTH = 0.1f;
/// Two points closer than this give no direction.
constexpr float MIN_LENGTH = 1e-6f;
constexpr float HALF_TURN = 180;

/// Reads the confidence at `index`, if the network has one.
void readOptionalScore(const Blob& nnResults, int index, float& score) {
    // A network without this output leaves the caller's score as it was.
    if (index < nnResults.size()) {
        score = nnResults.data()[index] / FULL_CONFIDENCE;
    }
}

/// The mean confidence of two triples that each end in one.
float scoreOfTwoTriples(const float* outputs) {
    // Confidences of 100 and 155 give 255 / 510 = 0.5.
    return (outputs[2] + outputs[5]) / (2 * FULL_CONFIDENCE);
}

/// The location in the image of an upright square in the patch.
ZR::ObjectLocation squareInImage(const ZR::ObjectLocation& patchLocation, const ZR::Size& patchSize,
                                 const ZR::PointF& center, float length) {
    // With angle 0 and side RIGHT the square adds no turn or mirroring of its own, so the result
    // keeps those of the patch.
    const ZR::ObjectLocation square(center, {length, length}, 0, ZR::Side::RIGHT);
    return patchLocation.getLocationState(patchSize, square);
}

// Growth is a fraction of the present size: 0.05 turns a width of 18 into 18.9, and a negative
// value shrinks the box.
void grow(ZR::ObjectLocation& location, float growth) {
    location.size.width *= 1 + growth;
    location.size.height *= 1 + growth;
}

}  // namespace

void NnTracker::fixPosition(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    const Blob& nnResults = runNetwork(patch, 2);
    const float* outputs = nnResults.data();
    location.center = location.getPoint(patch.size(), {outputs[0], outputs[1]});
    readOptionalScore(nnResults, 2, score);
}

// The outputs are the side length and then the centre, in patch pixels. There is no confidence
// among them, so the score stays untouched.
void NnTracker::fixRegressionLocation(ZR::Image& patch, ZR::LocationState& location, float&) const {
    const float* outputs = runNetwork(patch, 3).data();
    location = squareInImage(location, patch.size(), {outputs[1], outputs[2]}, outputs[0]);
}

// Takes centre, size and score from fixLocationAngle and then puts the old angle back.
void NnTracker::fixLocation(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    const float angle = location.angle;
    fixLocationAngle(patch, location, score);
    location.angle = angle;
}

void NnTracker::fixLocationAngle(ZR::Image& patch, ZR::LocationState& location,
                                 float& score) const {
    const float* outputs = runNetwork(patch, 6).data();
    // Both ends must be mapped before the location changes below, because getPoint works from its
    // present centre, size and angle.
    const ZR::PointF from = location.getPoint(patch.size(), {outputs[0], outputs[1]});
    const ZR::PointF to = location.getPoint(patch.size(), {outputs[3], outputs[4]});
    const ZR::PointF span = to - from;
    const float length = std::sqrt(span.x * span.x + span.y * span.y);

    score = scoreOfTwoTriples(outputs);
    location.center = (from + to) * 0.5f;
    if (length > MIN_LENGTH) {
        // Image y grows downwards while the angle counts the other way, hence the minus: a span
        // straight down gives -90.
        location.angle = -ZR::radianToDegree(std::atan2(span.y, span.x));
    }
    if (location.side == ZR::Side::LEFT) {
        location.angle = HALF_TURN - location.angle;
    }
    // The span becomes the width, and the height follows the patch's proportions: a length of 9
    // with a 9 x 5 patch gives 9 x 5.
    location.size = {
        length, static_cast<float>(patch.height()) * length / static_cast<float>(patch.width())};
}

void NnTracker::fixLocationSize(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    const float* outputs = runNetwork(patch, 6).data();
    location = squareInImage(location, patch.size(), {outputs[0], outputs[1]}, outputs[3]);
    score = scoreOfTwoTriples(outputs);
}

void NnTracker::fixZoom(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    // A NaN leaves fmin as MAX_GROWTH, so it enlarges the box by a tenth.
    const Blob& nnResults = runNetwork(patch, 1);
    // Unlike std::clamp, this keeps a NaN out of the size.
    grow(location, std::fmax(-MAX_GROWTH, std::fmin(nnResults.data()[0], MAX_GROWTH)));
    readOptionalScore(nnResults, 1, score);
}

void NnTracker::fixZoomAngle(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    const Blob& nnResults = runNetwork(patch, 2);
    grow(location, nnResults.data()[0]);
    location.angle += nnResults.data()[1];
    readOptionalScore(nnResults, 2, score);
}

void NnTracker::fixSide(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    const float* outputs = runNetwork(patch, 2).data();
    // A tie keeps the side. A side that is neither LEFT nor RIGHT becomes RIGHT.
    if (outputs[0] < outputs[1]) {
        location.side = location.side == ZR::Side::RIGHT ? ZR::Side::LEFT : ZR::Side::RIGHT;
    }
    // The score is the gap between the outputs, whether or not the side changed: 10 and 61 give 51
    // / 255 = 0.2.
    score = std::abs(outputs[1] - outputs[0]) / FULL_CONFIDENCE;
}
