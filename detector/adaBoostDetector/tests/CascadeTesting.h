#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <tuple>

#include "BaseDetector.h"
#include "HandMadeRing.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

inline bool operator==(const AdaObject& a, const AdaObject& b) {
    const auto fields = [](const AdaObject& o) {
        return std::tie(o.w, o.h, o.x, o.y, o.zoom, o.sideScore, o.angle, o.weight, o.score);
    };
    return fields(a) == fields(b);
}

inline std::ostream& operator<<(std::ostream& stream, const AdaObject& o) {
    return ZR::writeFields(stream, "AdaObject", o.w, o.h, o.x, o.y, o.zoom, o.sideScore, o.angle,
                           o.weight, o.score);
}

namespace Testing {

using AdaObjects = std::vector<AdaObject>;

/// The text that a stage or a cascade saves.
template <typename Classifier>
std::string textOf(const Classifier& classifier) {
    std::ostringstream text;
    classifier.save(text);
    return text.str();
}

/// The whole of `frame`, without other limits.
inline ZR::DetectRegion regionOf(const ZR::Image& frame) {
    ZR::DetectRegion region;
    region.rect = frame.rect();
    return region;
}

/// Runs one frame as the owner of a detector does: it computes only what the detector asks for.
inline DetectorResult detectIn(const ZR::Image& frame, BaseDetector& detector, DetectorData& data,
                               const ZR::DetectRegion& region) {
    data.compute(frame, detector.getDataRoi(data, region).intersection(frame.rect()));
    DetectorResult result;
    detector.detect(data, region, result);
    return result;
}

inline DetectorResult detectIn(const ZR::Image& frame, BaseDetector& detector) {
    DetectorData data;
    return detectIn(frame, detector, data, regionOf(frame));
}

/// Vote i is i - 128, so a vote tells its index.
inline ZR::schar* indexVotes() {
    return HandMade::table([](int i) { return i - 128; });
}

inline ZR::schar* randomVotes(std::mt19937& random) {
    return HandMade::table([&](int) { return static_cast<int>(random() % 255) - 127; });
}

/// A rectangle with pixels, inside `outer`.
inline ZR::Rect randomRect(std::mt19937& random, const ZR::Rect& outer) {
    const int left = outer.left + random() % outer.width();
    const int top = outer.top + random() % outer.height();
    const int right = left + 1 + random() % (outer.right - left);
    const int bottom = top + 1 + random() % (outer.bottom - top);
    return {left, top, right, bottom};
}

inline ZR::schar* alwaysFor() {
    return HandMade::votesFor(0, 255);
}

/// Reads the window's last pixel and all of it, and accepts it whatever they hold.
inline CascadedClassifier acceptingAll(const ZR::Size& window) {
    const auto corner = HandMade::rmct(window.width - 1, window.height - 1, alwaysFor());
    const auto whole = HandMade::haar(ZR::Rect(window), {}, alwaysFor());
    return HandMade::cascade({HandMade::stage(1, corner), HandMade::stage(1, corner, whole)},
                             window);
}

/// Accepts a window whose mean motion is at least 100, and `secondThreshold` permitting.
inline CascadedClassifier motionCascade(const ZR::Size& window, int secondThreshold = 1) {
    const auto moving = HandMade::haar(ZR::Rect(window), {}, HandMade::votesFor(255, 78));
    const auto corner = HandMade::rmct(window.width - 1, window.height - 1, alwaysFor());
    return HandMade::cascade(
        {HandMade::stage(1, moving), HandMade::stage(secondThreshold, corner, moving)}, window);
}

/// A change that a host may make to a cascade after a detector took it, which makes a scan read
/// outside the window, and the end of the refusal's message.
struct Misplacement {
    const char* what;
    std::function<void(CascadedClassifier&)> change;
    std::string named;
};

/// For a cascade of `window`, at most 40 high, whose last column some feature reads.
inline std::vector<Misplacement> misplacements(const ZR::Size& window) {
    using namespace HandMade;
    const auto any = alwaysFor;
    const auto added = [&](const StrongClassifier& stage) {
        return [stage](CascadedClassifier& cascade) { cascade.addStrongClassifier(stage); };
    };
    const ZR::Size narrower(window.width - 1, window.height);
    const std::string outside = "reads outside the window ";
    return {
        {"an RMCT point below the window",
         added(stage(0, rmct(0, 40, any()), haar({0, 0, 2, 2}, {}, any()))),
         outside + ZR::toStr(window) + ": the RMCT point PointI(0, 40)"},
        {"a Haar rectangle 40 high",
         added(stage(0, rmct(0, 0, any()), haar({0, 0, 5, 40}, {}, any()))),
         outside + ZR::toStr(window) + ": the Haar rectangles Rect(0, 0, 5, 40)"},
        {"a HOG block at the window's edge",
         added(stage(0, rmct(0, 0, any()), haar({0, 0, 2, 2}, {}, any()),
                     hog({1, 1, window.width, 3}, {1, 1, 2, 2}, 0, any()))),
         outside + ZR::toStr(window) + ": the HOG block Rect(1, 1, " +
             std::to_string(window.width) + ", 3)"},
        {"a narrower window", [=](CascadedClassifier& cascade) { cascade.setMonoSize(narrower); },
         outside + ZR::toStr(narrower) + ": "},
    };
}

/// The Haar index by its definition, in integers.
inline int naiveHaarIndex(const ZR::Image& integral, const ZR::Rect& all, const ZR::Rect& pos) {
    const int64_t allSum = ZR::boxSum(integral, all);
    const int64_t allArea = all.area();
    if (pos.width() == 0) {
        return allArea == 0 ? 0 : 127 + allSum / (2 * allArea);
    }
    const int64_t posArea = pos.area();
    const int64_t norm = 2 * posArea * (allArea - posArea);
    return norm == 0 ? 0 : 127 + (allArea * ZR::boxSum(integral, pos) - posArea * allSum) / norm;
}

/// The HOG index by its definition, in integers.
inline int naiveHogIndex(const ZR::Image& hog, const ZR::Rect& block, const ZR::Rect& cell,
                         int sector) {
    const auto sum = [&](const ZR::Rect& box, int channel) -> int64_t {
        const auto at = [&](int x, int y) {
            return ZR::loadPixel<uint32_t>(hog.data(x, y), channel);
        };
        return at(box.left, box.top) + at(box.right, box.bottom) - at(box.right, box.top) -
               at(box.left, box.bottom);
    };
    return static_cast<int>(sum(cell, sector) * 256 / (sum(block, 6) + 1));
}

}  // namespace Testing
