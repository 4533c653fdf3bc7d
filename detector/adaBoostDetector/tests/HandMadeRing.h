#pragma once

// A small ring that finds one blocky pattern, which no turn or mirroring maps onto itself.

#include <array>
#include <cstdlib>
#include <deque>
#include <random>

#include "ClassifierRing.h"
#include "ZR_Hog.h"
#include "ZR_IntegralImage.h"
#include "ZR_RmctTransform.h"

namespace HandMade {

constexpr ZR::Size WINDOW(25, 21);
constexpr int MATCH = 10;

/// A table that lives as long as the program, with the vote `vote(i)` at index i.
template <typename Vote>
ZR::schar* table(Vote vote) {
    static std::deque<std::array<ZR::schar, WeakClassifier::TABLE_SIZE>> tables;
    auto& votes = tables.emplace_back();
    for (int i = 0; i < WeakClassifier::TABLE_SIZE; ++i) {
        votes[i] = static_cast<ZR::schar>(vote(i));
    }
    return votes.data();
}

/// Votes `MATCH` within `tolerance` of `index`, and against elsewhere.
inline ZR::schar* votesFor(int index, int tolerance) {
    return table([=](int i) { return std::abs(i - index) <= tolerance ? MATCH : -MATCH; });
}

inline WeakClassifierRmct rmct(int x, int y, ZR::schar* votes) {
    WeakClassifierRmct weak;
    weak.set(static_cast<ZR::schar>(x), static_cast<ZR::schar>(y));
    weak.setData(votes);
    return weak;
}

inline WeakClassifierHaar haar(const ZR::Rect& all, const ZR::Rect& pos, ZR::schar* votes) {
    WeakClassifierHaar weak;
    weak.set(all, pos);
    weak.setData(votes);
    return weak;
}

inline WeakClassifierHog hog(const ZR::Rect& block, const ZR::Rect& cell, int sector,
                             ZR::schar* votes) {
    WeakClassifierHog weak;
    weak.setBlock(block);
    weak.setCell(cell);
    weak.setSector(static_cast<ZR::schar>(sector));
    weak.setData(votes);
    return weak;
}

template <typename... Weak>
StrongClassifier stage(int threshold, const Weak&... weak) {
    StrongClassifier result;
    result.setThreshold(threshold);
    (result.addWeakClassifier(weak), ...);
    return result;
}

inline CascadedClassifier cascade(const std::vector<StrongClassifier>& stages,
                                  const ZR::Size& window = WINDOW) {
    CascadedClassifier result;
    result.setMonoSize(window);
    result.setName("pattern");
    for (const StrongClassifier& each : stages) {
        result.addStrongClassifier(each);
    }
    return result;
}

inline ZR::Image pattern() {
    constexpr int BLOCK = 3;
    ZR::Image image(WINDOW, ZR::COLOR_MODE_MONO);
    for (int y = 0; y < WINDOW.height; ++y) {
        for (int x = 0; x < WINDOW.width; ++x) {
            std::mt19937 shadeOfBlock(y / BLOCK * WINDOW.width + x / BLOCK);
            *image.data(x, y) = static_cast<ZR::uchar>(shadeOfBlock());
        }
    }
    return image;
}

/// Three stages (RMCT; RMCT and Haar; all three kinds) in which every feature must agree with what
/// it measures on the pattern.
inline CascadedClassifier patternCascade() {
    const ZR::Image mono = pattern();
    ZR::Image codes, integral, gradients;
    ZR::computeRmct(mono, codes);
    ZR::computeIntegral(mono, integral);
    ZR::computeIntegralHog(mono, gradients, mono.rect(), ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);

    const auto code = [&](int x, int y) { return rmct(x, y, votesFor(*codes.data(x, y), 0)); };
    const auto contrast = [&](const ZR::Rect& all, const ZR::Rect& pos) {
        const auto reader = haar(all, pos, nullptr).reader(integral.stripLength());
        return haar(all, pos, votesFor(reader.index(integral.row<uint32_t>(0)), 0));
    };
    const auto edges = [&](const ZR::Rect& block, const ZR::Rect& cell, int sector) {
        const auto reader = hog(block, cell, sector, nullptr).reader(mono.rect());
        return hog(block, cell, sector, votesFor(reader.index(gradients.row<uint32_t>(0)), 2));
    };
    return cascade({
        stage(4 * MATCH, code(3, 3), code(8, 5), code(14, 12), code(21, 17)),
        stage(3 * MATCH, code(6, 15), contrast({1, 2, 20, 14}, {4, 2, 9, 8}),
              contrast({12, 9, 25, 21}, {})),
        stage(5 * MATCH, code(17, 3), contrast({0, 0, 25, 21}, {13, 0, 25, 9}),
              edges({2, 3, 14, 12}, {2, 3, 9, 12}, 0), edges({8, 5, 23, 19}, {12, 8, 23, 19}, 3),
              edges({2, 3, 23, 19}, {2, 3, 23, 19}, 0)),
    });
}

/// A ring that holds its one cascade.
struct Ring {
    CascadedClassifier base = patternCascade();
    std::vector<CascadedClassifier*> cascades{&base};
    ClassifierRing ring{cascades};

    Ring() { ring.setName("pattern"); }
};

/// A flat grey frame.
inline ZR::Image background(const ZR::Size& size = {160, 120}) {
    ZR::Image frame(size, ZR::COLOR_MODE_MONO);
    std::fill_n(frame.data(), size.area(), 90);
    return frame;
}

/// Paints the pattern around `center`: mirrored for a LEFT one, then turned counter-clockwise by
/// `turns` quarters, each of its pixels `zoom` wide.
inline void paint(ZR::Image& frame, const ZR::Point& center, int zoom = 1, int turns = 0,
                  ZR::Side::Value side = ZR::Side::RIGHT) {
    const ZR::Image source = pattern();
    for (int y = 0; y < WINDOW.height; ++y) {
        for (int x = 0; x < WINDOW.width; ++x) {
            ZR::Point offset(x - WINDOW.width / 2, y - WINDOW.height / 2);
            offset.x *= side == ZR::Side::LEFT ? -1 : 1;
            for (int turn = 0; turn < turns; ++turn) {
                offset = {offset.y, -offset.x};
            }
            const ZR::Point at = center + offset * zoom;
            for (int row = 0; row < zoom; ++row) {
                std::fill_n(frame.data(at.x, at.y + row), zoom, *source.data(x, y));
            }
        }
    }
}

/// Every kind of text that needs an escape in source.
inline mapStringString awkwardConfig() {
    return {{"path", "C:\\data\\\"new\""},
            {"lines", "a\nb\t\0017\xff"},
            {"what?\?/", std::string("a\0b", 3)}};
}

}  // namespace HandMade
