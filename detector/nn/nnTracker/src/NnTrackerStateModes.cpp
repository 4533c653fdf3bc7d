// The modes that leave their findings in the state aggregator.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "NnTracker.h"
#include "ZR_ImageTransform.h"
#include "ZR_RotateAndZoom.h"

namespace {

/// Patch pixels per heat-map cell.
constexpr float HEAT_MAP_STRIDE = 8;
// Cells taken on each side of the peak, which makes a window of 7 x 7 before it is clipped to the
// map.
constexpr int PEAK_RADIUS = 3;
/// Keeps an all-zero map from dividing by zero.
constexpr float START_MASS = 0.0001f;

// The alignment output holds this many x fractions followed by as many y fractions.
constexpr int NUM_ALIGNMENT_POINTS = 5;

/// The first of the highest cells; the corner when none is positive.
ZR::Point findPeak(const Blob& heatMaps, int channel) {
    ZR::Point peak;
    float highest = 0;
    for (int y = 0; y < heatMaps.height(); ++y) {
        const float* row = heatMaps.data(0, channel, y, 0);
        for (int x = 0; x < heatMaps.width(); ++x) {
            // The strict comparison keeps the first of equal cells, and it is false for a NaN, so
            // a NaN cannot become the peak.
            if (row[x] > highest) {
                highest = row[x];
                peak = {x, y};
            }
        }
    }
    return peak;
}

// A centre of mass in heat-map cells, with the summed values that stand as its score.
struct Spot {
    ZR::PointF center;
    float mass;
};

Spot weighAround(const Blob& heatMaps, int channel, const ZR::Point& peak) {
    // Clipping keeps the reads below inside the map: in a map 11 wide and 7 high, a peak at (10,
    // 0) leaves columns 7 to 10 and rows 0 to 3.
    const ZR::Rect window = ZR::Rect(peak.x, peak.y, peak.x + 1, peak.y + 1)
                                .resize(PEAK_RADIUS, PEAK_RADIUS)
                                .intersection({0, 0, heatMaps.width(), heatMaps.height()});
    ZR::PointF moment;
    float mass = START_MASS;
    for (int y = window.top; y < window.bottom; ++y) {
        const float* row = heatMaps.data(0, channel, y, 0);
        for (int x = window.left; x < window.right; ++x) {
            moment = moment + ZR::toFloat(ZR::Point(x, y)) * row[x];
            mass += row[x];
        }
    }
    // Values of 30 at x = 5 and 15 at x = 8 give (150 + 120) / 45 = 6. A blank window gives the
    // corner (0, 0) with a mass of START_MASS.
    return {moment / mass, mass};
}

// No values count as a mean of 0, which avoids dividing zero by zero.
float meanOf(const std::vector<float>& values) {
    if (values.empty()) {
        return 0;
    }
    return std::accumulate(values.begin(), values.end(), 0.0f) / static_cast<float>(values.size());
}

/// Shifts the box by fractions of its size, and grows it evenly by the larger of two more.
void regressBox(ZR::ObjectLocation& box, const float* regression) {
    // The centre moves first because the shifts are fractions of the old size. A box of 18 x 10 at
    // (50, 40) with 0.5, -0.2, -0.5 and 1 moves to (59, 38) and then doubles to 36 x 20.
    box.center.x += box.size.width * regression[0];
    box.center.y += box.size.height * regression[1];
    const float zoom = std::max(regression[2], regression[3]) + 1;
    box.size = {box.size.width * zoom, box.size.height * zoom};
}

void placeAlignment(const ZR::ObjectLocation& box, const float* fractions,
                    std::vector<ZR::PointF>& points) {
    const ZR::BaseRect<float> rect = box.getRect();
    points.resize(NUM_ALIGNMENT_POINTS);
    for (int i = 0; i < NUM_ALIGNMENT_POINTS; ++i) {
        // The network gives y, too, in widths of the box.
        const ZR::PointF offset(fractions[i], fractions[i + NUM_ALIGNMENT_POINTS]);
        // With the left top corner at (41, 28) and a width of 36, the fractions 0.5 and 0.25 give
        // (59, 37).
        points[i] = ZR::PointF(rect.left, rect.top) + offset * box.size.width;
    }
}

}  // namespace

// The location serves to map the points and is not changed. The score is the smallest mass, so one
// weak map is enough to drop the whole skeleton.
void NnTracker::fixSkeletonFromHeatMaps(ZR::Image& patch, ZR::LocationState& location,
                                        float& score) {
    const Blob& heatMaps = network().detect(patch);
    std::vector<ZR::PointF>& points = states().get<ZR::SkeletonState>();
    std::vector<float>& scores = states().get<ZR::ScoresState>();

    findSkeletonPoints(patch, heatMaps, scores, points);
    // The points arrive in patch pixels and are moved into the image in place.
    for (ZR::PointF& point : points) {
        point = location.getPoint(patch.size(), point);
    }
    // There is a smallest element to read because findSkeletonPoints refuses maps of size 0 and
    // adds one score per channel.
    score = *std::min_element(scores.begin(), scores.end());
    // A spot whose mass or point is not finite places nothing, whatever the other maps score: a
    // NaN or an infinity in the window weighed around a peak gives one. Values outside that window
    // do not reach the spot, and leave its points as they are.
    const bool finite =
        std::all_of(scores.begin(), scores.end(), [](float each) { return std::isfinite(each); }) &&
        std::all_of(points.begin(), points.end(), [](const ZR::PointF& point) {
            return std::isfinite(point.x) && std::isfinite(point.y);
        });
    // The finite test has to stand beside the threshold, since a NaN score compares false and
    // would pass. A score equal to the threshold is dropped too. The scores stay in the state even
    // when the points go.
    if (!finite || score <= parameters_.threshold) {
        points.clear();
    }
}

void NnTracker::findSkeletonPoints(const ZR::Image& patch, const Blob& heatMaps,
                                   std::vector<float>& scores,
                                   std::vector<ZR::PointF>& points) const {
    ZR_CHECK_PIXELS(patch);
    // Clearing before the assertion means that refused maps leave no points of an earlier frame
    // behind.
    scores.clear();
    points.clear();
    ZR_ASSERT_GT(heatMaps.size(), 0);

    const ZR::PointF patchMiddle = ZR::middlePixel(patch.size());
    const ZR::PointF mapMiddle = ZR::middlePixel({heatMaps.width(), heatMaps.height()});
    for (int channel = 0; channel < heatMaps.channels(); ++channel) {
        const Spot spot = weighAround(heatMaps, channel, findPeak(heatMaps, channel));
        // Cells are counted from the middle of the map and pixels from the middle of the patch.
        // For an 11 x 7 map and an 89 x 57 patch, cell (6, 3) is one right of the middle (5, 3)
        // and lands at (44 + 8, 28).
        points.push_back(patchMiddle + (spot.center - mapMiddle) * HEAT_MAP_STRIDE);
        scores.push_back(spot.mass);
    }
}

void NnTracker::detectSkeleton(ZR::Image& patch, ZR::LocationState& location, float& score,
                               bool stereo) const {
    ZR_CHECK_PIXELS(patch);
    std::vector<ZR::PointF>& points = states().get<ZR::SkeletonState>();
    std::vector<float>& scores = states().get<ZR::ScoresState>();

    const Blob& nnResults = network().detect(patch);
    // Each joint is a triple of x, y and score.
    ZR_ASSERT_EQ(nnResults.size() % 3, 0);
    points.resize(nnResults.size() / 3);
    scores.resize(points.size());

    // A stereo patch holds two views, one above the other, while the joints are given in pixels of
    // a single view. A stacked patch of 2 x 6 is therefore mapped as 2 x 3.
    const ZR::Size viewSize(patch.width(), stereo ? patch.height() / 2 : patch.height());
    for (size_t i = 0; i < points.size(); ++i) {
        const float* joint = nnResults.data() + 3 * i;
        points[i] = location.getPoint(viewSize, {joint[0], joint[1]});
        scores[i] = joint[2];
    }
    // No joints give a score of 0.
    score = meanOf(scores);
}

void NnTracker::stackSecondView(ZR::Image& patch, const ZR::ObjectLocation& location) const {
    ZR::ObjectLocation secondLocation = location;
    // The shift is the one handDisparity leaves in the state, so that mode has to run earlier on
    // the same aggregator for the two views to match.
    secondLocation.center.x += states().get<DisparityState>();
    ZR::Image secondPatch;
    secondLocation.getPatch(secondView(), patch.size(), secondPatch);

    ZR::Image bothViews({patch.width(), 2 * patch.height()}, patch.colorMode());
    // The second view takes the upper half and the first the lower. The network sees the views in
    // this order.
    ZR::copyImage(secondPatch, bothViews, patch.rect(), {0, 0});
    ZR::copyImage(patch, bothViews, patch.rect(), {0, patch.height()});
    // The caller's patch is now twice as high, which detectSkeleton undoes when it is told that
    // the patch is stereo.
    patch = bothViews;
}

void NnTracker::handDisparity(ZR::Image& patch, ZR::LocationState& location, float& score) const {
    ZR_CHECK_PIXELS(patch);
    // The strip begins where the patch does and runs on to the right.
    ZR::ObjectLocation stripLocation = location;
    // Moving the centre by half the added width keeps the left edge in place: for a strip of three
    // patches, a box 2 wide at 10.5 becomes 6 wide at 12.5, and both begin at 9.5.
    stripLocation.center.x += location.size.width * (STRIP_PATCHES - 1) / 2;
    stripLocation.size.width *= STRIP_PATCHES;
    const ZR::Size stripSize(STRIP_PATCHES * patch.width(), patch.height());
    ZR::Image strip;
    stripLocation.getPatch(secondView(), stripSize, strip);

    ZR::Image sideBySide({patch.width() + strip.width(), patch.height()}, ZR::COLOR_MODE_MONO);
    ZR::copyImage(patch, sideBySide, patch.rect(), {0, 0});
    ZR::copyImage(strip, sideBySide, strip.rect(), {patch.width(), 0});
    // Transposing turns columns into rows, so the strip ends up below the patch. It overwrites the
    // patch, which is why its pixels are copied out first.
    ZR::transpose(sideBySide, patch);

    const Blob& nnResults = network().detect(patch);
    ZR_ASSERT_EQ(nnResults.size(), 3);
    const float* outputs = nnResults.data();
    const ZR::PointF match = stripLocation.getPoint(stripSize, {outputs[0], outputs[1]});
    // The match is mapped through the strip's location but measured from the hand's centre. In a
    // strip 6 pixels wide around 12.5, output 4.5 is 2 right of the middle 2.5, so the match is at
    // 14.5; from a centre of 10.5 that is 4.
    states().get<DisparityState>() = match.x - location.center.x;
    score = outputs[2];
}

void NnTracker::detectMtCnn(ZR::Image& patch, ZR::LocationState& location, bool& verified,
                            float& score) const {
    // The results are picked up below from the output blobs, whose order decides which is which.
    network().detect(patch);
    ZR_ASSERT_GE(parameters_.nnDetector->getOutputBlobs().size(), 3);
    const std::vector<Blob> outputs = network().getOutputBlobs();
    const Blob& regression = outputs[0];
    const Blob& alignment = outputs[1];
    const Blob& verification = outputs[2];
    // All sizes are checked before anything is written, so a refused network leaves location,
    // points, verdict and score as they were.
    ZR_ASSERT_GE(regression.size(), 4);
    ZR_ASSERT_GE(verification.size(), 2);
    ZR_ASSERT_GE(alignment.size(), 2 * NUM_ALIGNMENT_POINTS);
    std::vector<ZR::PointF>& points = states().get<MtCnnAlignment>();

    score = verification.data()[1];
    // A tie is a miss.
    verified = score > verification.data()[0];
    if (verified) {
        regressBox(location, regression.data());
    }
    // Runs after regressBox so that the points follow the moved box. On a miss they are placed on
    // the box as it came in.
    placeAlignment(location, alignment.data(), points);
}
