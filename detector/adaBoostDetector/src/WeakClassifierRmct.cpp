/*
 * Places a feature that looks up its vote by the 8-bit neighbour code of a single pixel. Turning
 * or mirroring the window moves the pixel and also changes the code found there, so `transform`
 * reorders the votes to match and then lays the new point out for the row length in use.
 */
#include "WeakClassifierRmct.h"

#include "WindowGeometry.h"

namespace {

constexpr int CODE_BITS = 8;

/// Moves bit i of every code to `places[i]`. From bit 0 up the neighbours are: bottom right,
/// bottom, bottom left, right, left, top right, top, top left.
constexpr auto permuteBits(const std::array<int, CODE_BITS>& places) {
    std::array<int, WeakClassifier::TABLE_SIZE> codes{};
    for (int code = 0; code < WeakClassifier::TABLE_SIZE; ++code) {
        for (int bit = 0; bit < CODE_BITS; ++bit) {
            codes[code] |= (code >> bit & 1) << places[bit];
        }
    }
    return codes;
}

}  // namespace

// A quarter turn takes the bottom right neighbour to the top right, so bit 0 goes to bit 5 and
// code 1 becomes 32.
const std::array<int, WeakClassifier::TABLE_SIZE> WeakClassifierRmct::bitRotationMatrix =
    permuteBits({5, 3, 0, 6, 1, 7, 4, 2});
// Left and right change places: code 1, bottom right, becomes 4, bottom left. The bits of top and
// bottom stay.
const std::array<int, WeakClassifier::TABLE_SIZE> WeakClassifierRmct::bitFlipMatrix =
    permuteBits({2, 1, 0, 4, 3, 7, 6, 5});

bool WeakClassifierRmct::fitsIn(const ZR::Size& windowSize) const {
    const ZR::Point point = getPoint();
    return ZR::Rect(windowSize).contains({point.x, point.y, point.x + 1, point.y + 1});
}

WeakClassifierRmct::Reader WeakClassifierRmct::reader(int rowBytes) const {
    return {static_cast<int32_t>(int64_t{point_.y} * rowBytes + point_.x)};
}

void WeakClassifierRmct::setStripLength(int rowBytes) {
    rowBytes_ = rowBytes;
    reader_ = reader(rowBytes);
}

void WeakClassifierRmct::modifyData(const int* permutation) {
    std::array<ZR::schar, TABLE_SIZE> old;
    // Copied out first, because `newTable` replaces the table with one of zeros.
    std::copy_n(votes(), TABLE_SIZE, old.begin());
    ZR::schar* const table = newTable();
    for (int code = 0; code < TABLE_SIZE; ++code) {
        table[permutation[code]] = old[code];
    }
}

void WeakClassifierRmct::rotate(const ZR::Size& windowSize) {
    transform(rotatePointOnSize(getPoint(), windowSize), bitRotationMatrix);
}

void WeakClassifierRmct::flip(const ZR::Size& windowSize) {
    transform(flipPointOnSize(getPoint(), windowSize), bitFlipMatrix);
}

bool WeakClassifierRmct::operator==(const WeakClassifierRmct& other) const {
    return point_ == other.point_ && reader_.offset == other.reader_.offset && hasSameVotes(other);
}

void WeakClassifierRmct::transform(const ZR::Point& point,
                                   const std::array<int, TABLE_SIZE>& permutation) {
    const auto x = static_cast<ZR::schar>(point.x);
    const auto y = static_cast<ZR::schar>(point.y);
    // Coordinates are kept in signed bytes, so 127 is the largest. The check precedes the first
    // change, and a refused turn leaves point and votes as they were.
    ZR_ASSERT(ZR::Point(x, y) == point, "window is too large for an RMCT feature at " << point);
    modifyData(permutation.data());
    set(x, y);
    setStripLength(rowBytes_);
}
