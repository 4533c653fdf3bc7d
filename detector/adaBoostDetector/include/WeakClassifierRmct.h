#pragma once

#include <array>
#include <iosfwd>

#include "WeakClassifier.h"

/// Votes on the RMCT code of one pixel of the window.
class WeakClassifierRmct : public WeakClassifier {
public:
    struct Reader {
        int32_t offset = 0;

        int index(const ZR::uchar* window) const { return window[offset]; }
    };

    /// Entry c is the code that a pixel of code c has after a quarter turn, or in the mirror.
    static const std::array<int, TABLE_SIZE> bitRotationMatrix;
    static const std::array<int, TABLE_SIZE> bitFlipMatrix;

    WeakClassifierRmct() = default;
    explicit WeakClassifierRmct(const ZR::BasePoint<ZR::schar>& point) : point_(point) {}

    void set(ZR::schar x, ZR::schar y) { point_ = {x, y}; }
    ZR::Point getPoint() const { return {point_.x, point_.y}; }
    bool fitsIn(const ZR::Size& windowSize) const;

    /// For RMCT images whose rows lie `rowBytes` apart.
    Reader reader(int rowBytes) const;
    /// Prepares `classify` for such images.
    void setStripLength(int rowBytes);
    /// `window` is the window's top-left pixel.
    int classify(const ZR::uchar* window) const { return votes()[reader_.index(window)]; }

    /// Takes a table of its own, with the vote of each code c at `permutation[c]`.
    void modifyData(const int* permutation);

    /// Both assert, changing nothing, when the point would move beyond a signed byte.
    void rotate(const ZR::Size& windowSize);
    void flip(const ZR::Size& windowSize);

    /// False when either has no table.
    bool operator==(const WeakClassifierRmct& other) const;

    /// One line of a ring file. A line that makes no sense fails the stream.
    void basicLoad(std::istream& is);
    void basicSave(std::ostream& os) const;
    /// One row of a generated table.
    void writeWeakClassifier(std::ostream& os) const;

private:
    void transform(const ZR::Point& point, const std::array<int, TABLE_SIZE>& permutation);

    ZR::BasePoint<ZR::schar> point_;
    int rowBytes_ = 0;
    Reader reader_;
};
