#pragma once

#include <algorithm>
#include <iosfwd>

#include "WeakClassifier.h"

/// Votes on half the difference between the mean intensity of a positive rectangle and that of the
/// rest of an outer one, truncated and offset by `ZERO_INDEX`. With a positive rectangle of no
/// width it is an absolute feature, which votes on half the mean of the outer rectangle. One that
/// lacks the pixels for a mean always gives the first vote.
class WeakClassifierHaar : public WeakClassifier {
public:
    static constexpr int ZERO_INDEX = (TABLE_SIZE - 1) / 2;

    /// Divides by multiplying, since ARMv7 has no divide instruction. The products are whole
    /// numbers that a double holds exactly and the reciprocal is rounded up, which gives the
    /// integer quotient for every rectangle of up to 5 million pixels.
    struct Reader {
        BoxCorners pos;
        BoxCorners all;
        double posWeight = 0;
        double restWeight = 0;
        double inverseNorm = 0;
        int32_t zeroIndex = 0;

        int index(const uint32_t* window) const {
            const uint32_t posSum = pos.sum(window);
            const uint32_t restSum = all.sum(window) - posSum;
            const double difference = posWeight * static_cast<int32_t>(posSum) -
                                      restWeight * static_cast<int32_t>(restSum);
            const auto quotient = static_cast<uint32_t>(static_cast<int>(difference * inverseNorm));
            // Only the cells beyond the computed part of an integral image can leave the table.
            return std::clamp(static_cast<int32_t>(quotient + zeroIndex), 0, TABLE_SIZE - 1);
        }
    };

    /// In window coordinates. Call `set()` after changing them.
    ZR::Rect allRect;
    ZR::Rect posRect;

    /// The number is ignored; generated rings pass one.
    void set(const ZR::Rect& all, const ZR::Rect& pos, int = 0);
    void set() { setStripLength(rowBytes_); }

    bool isAbsolute() const { return posRect.left == posRect.right; }
    /// Both rectangles lie inside the window, and a positive one with pixels inside the outer one.
    bool fitsIn(const ZR::Size& windowSize) const;

    /// For integral images whose rows lie `rowBytes` apart.
    Reader reader(int rowBytes) const;
    /// Prepares `classify` for such images.
    void setStripLength(int rowBytes);
    /// `window` is the integral cell of the window's top-left corner.
    int classify(const uint32_t* window) const { return votes()[reader_.index(window)]; }

    /// Becomes `source` with every coordinate multiplied by `zoom` and truncated.
    void resize(const WeakClassifierHaar& source, float zoom);
    void rotate(const ZR::Size& windowSize);
    void flip(const ZR::Size& windowSize);

    /// False when either has no table.
    bool operator==(const WeakClassifierHaar& other) const;

    /// One line of a ring file. A line that makes no sense fails the stream.
    void basicLoad(std::istream& is);
    void basicSave(std::ostream& os) const;
    /// One row of a generated table.
    void writeWeakClassifier(std::ostream& os) const;

private:
    int rowBytes_ = 0;
    Reader reader_;
};
