#include "WeakClassifierHog.h"

#include "WindowGeometry.h"

namespace {

constexpr int TOTAL_CHANNEL = WeakClassifierHog::NUM_SECTORS;

/// The sectors share half a turn.
constexpr int SECTORS_PER_QUARTER_TURN = WeakClassifierHog::NUM_SECTORS / 2;

}  // namespace

bool WeakClassifierHog::fitsIn(const ZR::Size& windowSize) const {
    return liesInside(block_, ZR::Rect(windowSize)) && liesInside(cell_, block_);
}

bool WeakClassifierHog::isScannableIn(const ZR::Size& windowSize) const {
    // Inside the window first, so that the block's `roiOf` does not wrap.
    return fitsIn(windowSize) && roiFitsIn(roiOf(block_), windowSize);
}

bool WeakClassifierHog::roiFitsIn(const ZR::Rect& roi, const ZR::Size& windowSize) {
    return liesInside(roi, ZR::Rect(windowSize));
}

WeakClassifierHog::Reader WeakClassifierHog::reader(const ZR::Rect& roi) const {
    if (roi.isEmpty()) {
        return {};
    }
    // Anything outside would be read before the image or beyond its rows.
    ZR_ASSERT_CONTAINS(roi, block_);
    ZR_ASSERT_CONTAINS(roi, cell_);
    const int rowLength = CHANNELS * cellsFor(roi).width;
    const auto corners = [&](const ZR::Rect& box, int channel) {
        return BoxCorners(box.shifted(-roi.left, -roi.top), rowLength, CHANNELS, channel);
    };
    return {corners(cell_, getSector()), corners(block_, TOTAL_CHANNEL)};
}

ZR::Size WeakClassifierHog::cellsFor(const ZR::Rect& roi) {
    if (roi.isEmpty()) {
        return {1, 1};
    }
    const int64_t columns = int64_t{roi.right} - roi.left + 1;
    const int64_t rows = int64_t{roi.bottom} - roi.top + 1;
    // The readers' distances are 32-bit. Comparing the columns first keeps the product within 64
    // bits, without the division that is a library call on ARMv7.
    constexpr int64_t MOST_CELLS = INT32_MAX / CHANNELS;
    ZR_ASSERT(columns <= MOST_CELLS && columns * rows <= MOST_CELLS,
              "the HOG integral image of " << roi << " is too large");
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

void WeakClassifierHog::moveHogRoi(const ZR::Rect& roi) {
    reader_ = reader(roi);
    roi_ = roi;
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
