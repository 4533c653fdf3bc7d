#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "DrawnHand.h"

namespace Testing {

struct Report {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float angle = 0;
};

inline GreyFrame roomWith(const HandPose& hand, int width = 320, int height = 240) {
    GreyFrame frame = drawRoom(width, height);
    drawHand(frame, hand);
    return frame;
}

/// Enough to lose an earlier palm, sit out the pause after its report and confirm the new one.
constexpr int PATIENCE = 12;

/// The first report that `look` gives.
template <typename Look>
std::optional<Report> firstReport(Look look) {
    std::optional<Report> report;
    for (int frame = 0; frame < PATIENCE && !report; ++frame) {
        report = look();
    }
    return report;
}

/// The numbers, from 1, of those of `frames` frames for which `look` gives a report.
template <typename Look>
std::vector<int> reportingFrames(int frames, Look look) {
    std::vector<int> reported;
    for (int number = 1; number <= frames; ++number) {
        if (look()) {
            reported.push_back(number);
        }
    }
    return reported;
}

/// The report's centre, proportions and angle, but not its height.
inline void expectPlacedOn(const HandPose& hand, const Report& report) {
    const float height = report.bottom - report.top;
    EXPECT_NEAR((report.left + report.right) / 2, hand.x, 0.12f * hand.height);
    EXPECT_NEAR((report.top + report.bottom) / 2, hand.y, 0.12f * hand.height);
    EXPECT_NEAR(report.right - report.left, height * 35 / 33, 0.06f * height);
    // The ring has a cascade every 30 degrees.
    EXPECT_NEAR(std::remainder(report.angle - hand.angle, 360), 0, 15);
}

inline void expectReportOf(const HandPose& hand, const std::optional<Report>& report) {
    ASSERT_TRUE(report);
    expectPlacedOn(hand, *report);
    EXPECT_NEAR(report->bottom - report->top, hand.height, 0.2f * hand.height);
}

}  // namespace Testing
