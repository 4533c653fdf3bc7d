/*
 * Holds the state behind the host's calls and turns their settings into what the detector searches
 * for. `HOX_Init` sets the frame size, makes the whole frame the region and applies the camera
 * settings; from these, `updateHandSizes` derives the smallest and largest hand in pixels. Those
 * sizes depend on the frame, so camera settings are read only while a frame size is set. The
 * distances and the view angle outlast `HOX_Release`, and the next `HOX_Init` applies them again.
 */
#include "PalmEngine.h"

#include <korvex/hox.h>

#include <algorithm>
#include <cmath>

#include "ZR_CommandLineParser.h"
#include "ZR_Utils.h"

namespace {

constexpr uint32_t ANGLE_HISTORY_SIZE = 30;
constexpr int FULL_TURN = 360;

}  // namespace

KetrelDetector ketrelDetector;
ZR::History<float> angleHist(ANGLE_HISTORY_SIZE);
ZR::Point3dF cameraAccel;
ZR::Point3dF cameraLastAccel;
ZR::LocationState previousLocationState;
ZR::Rect roi;
ZR::Size frameSize;
ZR::Image inputFrame;
ZR::Image inputFrameRoi;
DetectorData data;

int fovAngle = 89;
int maxDistance = 100;
int minDistance = 30;
bool isFlip = true;
bool useSmoothing = false;
float cameraAngle = 0;
float averageSpeed = 0;

namespace {

using ValueType = ZR::CommandLineParser::ValueType;

/// A hand's size in pixels is `factor` times the frame's diagonal over the width of the view.
struct Calibration {
    int64_t longSide;
    int64_t shortSide;
    float factor;
};

constexpr Calibration CALIBRATIONS[] = {{16, 9, 9.23f}, {4, 3, 8.49f}, {1, 1, 10.06f}};
constexpr float DEFAULT_FACTOR = 9.17f;

float handSizeFactor(const ZR::Size& size) {
    const auto [shortSide, longSide] = std::minmax(size.width, size.height);
    for (const Calibration& ratio : CALIBRATIONS) {
        // Cross products compare the ratios without rounding: for 16:9, 1920 x 1080 gives 17280 on
        // both sides, while 1366 x 768 gives 12294 and 12288 and ends with the default.
        if (longSide * ratio.shortSide == shortSide * ratio.longSide) {
            return ratio.factor;
        }
    }
    ZR_LOG_TEXT("undefined ratio of camera (using default value)");
    return DEFAULT_FACTOR;
}

float diagonalOf(const ZR::Size& size) {
    // In 64 bits, as the square of a side above 46340 overflows an int.
    const int64_t width = size.width;
    const int64_t height = size.height;
    return std::sqrt(static_cast<float>(width * width + height * height));
}

ZR::CommandLineParser parseCameraParameters(const char* parameters) {
    ZR::CommandLineParser parser;
    parser.add("", "--min-distance", "", false, ValueType::INT, "Minimum distance for detect");
    parser.add("", "--max-distance", "", false, ValueType::INT, "Maximum distance for detect");
    parser.add("", "--fov-angle", "", false, ValueType::INT, "FoV angle of camera");
    parser.parse(parameters);
    return parser;
}

void checkMinDistance(int minDistance) {
    ZR_ASSERT(minDistance > 0, "min-distance must be positive: " << minDistance);
}

void checkFovAngle(int fovAngle) {
    ZR_ASSERT(fovAngle > 0 && fovAngle < 180, "fov-angle must be from 1 to 179: " << fovAngle);
}

/// Stores nothing unless all three values are good.
void readCameraParameters(const char* parameters) {
    const ZR::CommandLineParser parser = parseCameraParameters(parameters);
    // An option left out keeps its present value, so the empty text from `HOX_Init` applies the
    // current settings again.
    const auto valueOr = [&](const char* key, int present) {
        return parser.isSet(key) ? parser.getInt(key) : present;
    };
    const int fovAngle = valueOr("--fov-angle", ::fovAngle);
    const int minDistance = valueOr("--min-distance", ::minDistance);
    const int maxDistance = valueOr("--max-distance", ::maxDistance);
    // Checked on the merged values: a minimum of 100 alone is refused while the maximum is still
    // 100.
    ZR_ASSERT(maxDistance > minDistance,
              "max-distance must be more than min-distance: min-distance = "
                  << minDistance << ", max-distance = " << maxDistance);
    checkMinDistance(minDistance);
    checkFovAngle(fovAngle);

    ::fovAngle = fovAngle;
    ::minDistance = minDistance;
    ::maxDistance = maxDistance;
}

void updateHandSizes() {
    const double halfAngle = ZR::degreeToRadian(static_cast<float>(fovAngle) / 2);
    const float viewWidthPerDistance = static_cast<float>(2 * std::tan(halfAngle));
    // A 320 x 240 frame with the settings at load gives 8.49 * 400 = 3396 and a view width of
    // 1.965 per unit of distance: hands of 17.3 pixels at distance 100 and 57.6 at 30. The largest
    // distance thus gives the smallest hand.
    const float scaledDiagonal = handSizeFactor(frameSize) * diagonalOf(frameSize);
    const float minHandSize = scaledDiagonal / (maxDistance * viewWidthPerDistance);
    const float maxHandSize = scaledDiagonal / (minDistance * viewWidthPerDistance);
    // Sizes that cannot be searched leave those of a new detector, not whichever were set last.
    const auto searchDefaultSizes = [] {
        ketrelDetector.reset();
        ketrelDetector.setDefaultHandSizes();
    };
    ZR_TRY(ketrelDetector.setHandSizes(minHandSize, maxHandSize), searchDefaultSizes());
}

}  // namespace

void checkCameraParameters(const char* parameters) {
    ZR_ASSERT_NOT_NULL(parameters);
    const ZR::CommandLineParser parser = parseCameraParameters(parameters);
    if (parser.isSet("--fov-angle")) {
        checkFovAngle(parser.getInt("--fov-angle"));
    }
    if (parser.isSet("--min-distance")) {
        checkMinDistance(parser.getInt("--min-distance"));
    }
    if (parser.isSet("--max-distance")) {
        // The value is dropped: a maximum has no limit of its own, so only reading it can refuse
        // the text.
        parser.getInt("--max-distance");
    }
}

void HOX_Init(int width, int height) {
    const ZR::Size size(width, height);
    // Comes before any change, so a refused size leaves the earlier frame size, region and result
    // in place.
    ZR_ASSERT(width >= 0 && height >= 0, "negative frame size " << size);
    HOX_Reset();
    frameSize = size;
    roi = ZR::Rect(size);
    HOX_SetParameters("");
}

void HOX_SetParameters(const char* parameters) {
    ZR_ASSERT_NOT_NULL(parameters);
    // Without a frame size the text is not even parsed: its values are neither checked nor kept.
    if (frameSize.isEmpty()) {
        return;
    }
    readCameraParameters(parameters);
    updateHandSizes();
}

void HOX_SetFrameParameters(const char* parameters) {
    ZR_ASSERT_NOT_NULL(parameters);
    ZR::CommandLineParser::suppressWarnings();
    ZR::CommandLineParser parser;
    parser.add("", "--input-frame-part", "", false, ValueType::STRING, "Frame part path");
    parser.add("", "--output-frame-part", "", false, ValueType::STRING, "Frame part path");
    parser.parse(parameters);
    // Both strings are replaced on each call; unlike a camera setting, an option left out does not
    // keep its earlier value.
    data.inputFramePart = parser.getString("--input-frame-part");
    data.outputFramePart = parser.getString("--output-frame-part");
}

void HOX_SetRoi(int left, int top, int right, int bottom) {
    // Stored as given; `HOX_ProcessFrame` checks it against the frame. `HOX_Init` overwrites it,
    // so a host sets it afterwards.
    roi = ZR::Rect(left, top, right, bottom);
}

void HOX_SetCameraAngle(int degrees) {
    // Reduced before it becomes a float, which above 2^24 no longer holds every degree.
    const int turned = degrees % FULL_TURN;
    // The remainder keeps the sign, so -90 becomes 270. The angle stays out of `angleHist`, and
    // the next usable acceleration sample replaces it.
    cameraAngle = ZR::degreeToRadian(static_cast<float>(turned < 0 ? turned + FULL_TURN : turned));
}

void HOX_SetCameraFlip(bool flip) {
    isFlip = flip;
}

void HOX_Reset() {
    hoxResultData.clear();
    ketrelDetector.reset();
}

void HOX_Release() {
    HOX_Reset();
    angleHist.reset();
    // Both samples are cleared together, so the motion test measures no change until a new sample
    // arrives.
    cameraLastAccel = ZR::Point3dF();
    cameraAccel = ZR::Point3dF();
    averageSpeed = 0;
    isFlip = false;
    frameSize = ZR::Size();
    inputFrame.reset();
}
