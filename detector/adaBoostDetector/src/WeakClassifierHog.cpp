#include "WeakClassifierHog.h"

#include "WindowGeometry.h"

namespace {

/// A cell of the HOG integral image holds a sum for each sector, then their total.
constexpr int TOTAL_CHANNEL = WeakClassifierHog::NUM_SECTORS;
constexpr int CHANNELS = TOTAL_CHANNEL + 1;

/// The sectors share half a turn.
constexpr int SECTORS_PER_QUARTER_TURN = WeakClassifierHog::NUM_SECTORS / 2;

}  // namespace

bool WeakClassifierHog::fitsIn(const ZR::Size& windowSize) const {
    return liesInside(block_, ZR::Rect(windowSize)) && liesInside(cell_, block_);
}

WeakClassifierHog::Reader WeakClassifierHog::reader(const ZR::Rect& roi) const {
    if (roi.isEmpty()) {
        return {};
    }
    const int rowLength = CHANNELS * (roi.width() + 1);
    const auto corners = [&](const ZR::Rect& box, int channel) {
        return BoxCorners(box.shifted(-roi.left, -roi.top), rowLength, CHANNELS, channel);
    };
    return {corners(cell_, getSector()), corners(block_, TOTAL_CHANNEL)};
}

void WeakClassifierHog::moveHogRoi(const ZR::Rect& roi) {
    roi_ = roi;
    reader_ = reader(roi);
}

void WeakClassifierHog::rotate(const ZR::Size& windowSize) {
    cell_ = rotateRectOnSize(cell_, windowSize);
    block_ = rotateRectOnSize(block_, windowSize);
    sector_ = static_cast<ZR::schar>((getSector() + SECTORS_PER_QUARTER_TURN) % NUM_SECTORS);
    moveHogRoi(roi_.isEmpty() ? roi_ : rotateRectOnSize(roi_, windowSize));
}

void WeakClassifierHog::flip(const ZR::Size& windowSize) {
    cell_ = flipRectOnSize(cell_, windowSize);
    block_ = flipRectOnSize(block_, windowSize);
    sector_ = static_cast<ZR::schar>((NUM_SECTORS - getSector()) % NUM_SECTORS);
    moveHogRoi(roi_.isEmpty() ? roi_ : flipRectOnSize(roi_, windowSize));
}

bool WeakClassifierHog::operator==(const WeakClassifierHog& other) const {
    return cell_ == other.cell_ && block_ == other.block_ && sector_ == other.sector_ &&
           hasSameVotes(other);
}
