#pragma once

#include <algorithm>
#include <iosfwd>

#include "WeakClassifier.h"
#include "ZR_Image.h"

/// Votes on the gradient energy of one orientation sector in a cell, in 256ths of all the gradient
/// energy in a block around it.
class WeakClassifierHog : public WeakClassifier {
public:
    static constexpr int NUM_SECTORS = 6;

    struct Reader {
        BoxCorners cell;
        BoxCorners block;

        int index(const uint32_t* hog) const {
            const uint32_t blockSum = block.sum(hog);
            const uint32_t cellSum = std::min(cell.sum(hog), blockSum);
            // One instruction on ARMv7, where an integer division is a library call. The operands
            // are small enough for the rounded quotient never to reach the next whole number.
            return static_cast<int>(cellSum * double{TABLE_SIZE} / (blockSum + 1.0));
        }
    };

    /// The rectangles are in window coordinates, and stay so.
    void setCell(const ZR::Rect& cell) { cell_ = cell; }
    void setBlock(const ZR::Rect& block) { block_ = block; }
    void setSector(ZR::schar sector) { sector_ = sector; }
    const ZR::Rect& getCell() const { return cell_; }
    const ZR::Rect& getBlock() const { return block_; }
    ZR::uchar getSector() const { return static_cast<ZR::uchar>(sector_); }

    /// The block lies inside the window, and the cell inside the block.
    bool fitsIn(const ZR::Size& windowSize) const;

    /// For the HOG integral image of the part `roi` of the window; reads the first cell only, which
    /// gives the first vote, when `roi` is empty.
    Reader reader(const ZR::Rect& roi) const;
    /// Prepares `classify` for that image. Turns and mirroring take the part along.
    void moveHogRoi(const ZR::Rect& roi);
    /// What `classify` reads.
    const Reader& placedReader() const { return reader_; }
    int classify(const ZR::Image& hog) const {
        return votes()[reader_.index(hog.row<uint32_t>(0))];
    }

    void rotate(const ZR::Size& windowSize);
    void flip(const ZR::Size& windowSize);

    /// False when either has no table.
    bool operator==(const WeakClassifierHog& other) const;

    /// One line of a ring file. A line that makes no sense fails the stream.
    void basicLoad(std::istream& is);
    void basicSave(std::ostream& os) const;
    /// One row of a generated table.
    void writeWeakClassifier(std::ostream& os) const;

private:
    ZR::Rect cell_;
    ZR::Rect block_;
    ZR::schar sector_ = 0;
    ZR::Rect roi_;
    Reader reader_;
};
