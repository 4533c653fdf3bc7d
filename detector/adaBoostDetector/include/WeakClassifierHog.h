#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>

#include "WeakClassifier.h"
#include "ZR_Image.h"

/// Votes on the gradient energy of one orientation sector in a cell, in 256ths of all the gradient
/// energy in a block around it.
class WeakClassifierHog : public WeakClassifier {
public:
    static constexpr int NUM_SECTORS = 6;
    /// A cell of the HOG integral image holds a sum for each sector, then their total.
    static constexpr int CHANNELS = NUM_SECTORS + 1;
    static constexpr int CELL_BYTES = CHANNELS * static_cast<int>(sizeof(uint32_t));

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

    /// Lies inside a window of `windowSize`, as a ring file holds it: the block inside the window,
    /// and the cell inside the block. The block may touch the window's edge.
    bool fitsIn(const ZR::Size& windowSize) const;
    /// A scan of windows of `windowSize` reads only inside them: it `fitsIn`, and its block's
    /// `roiOf` fits too (`roiFitsIn`), so the block keeps a pixel away from the window's edge.
    bool isScannableIn(const ZR::Size& windowSize) const;
    /// The part of the window whose HOG integral image a scan computes for `blocks` (one or the
    /// hull of several): one pixel more on every side, which the image's first row and column and
    /// the gradients of the edge pixels take.
    static ZR::Rect roiOf(const ZR::Rect& blocks) { return blocks.resize(1, 1); }
    /// Whether a scan can compute the HOG integral image of `roi`: it lies inside the window.
    static bool roiFitsIn(const ZR::Rect& roi, const ZR::Size& windowSize);

    /// For the HOG integral image of the part `roi` of the window; reads the first cell only, which
    /// gives the first vote, when `roi` is empty. Asserts that a `roi` that is not empty holds the
    /// block and the cell, and is small enough for `cellsFor`.
    Reader reader(const ZR::Rect& roi) const;
    /// The cells of the HOG integral image of `roi`: one more than `roi` on each axis, or the first
    /// alone when `roi` is empty. Asserts that they hold fewer than 2^31 elements.
    static ZR::Size cellsFor(const ZR::Rect& roi);
    /// Asserts that `hog` is a HOG integral image with at least `cells`, all that a reader for
    /// that many cells may touch. A reader of more than one row takes them to be exactly
    /// `cells.width` cells apart, so the image must be that wide and have no gaps between its rows:
    /// a wider image, or a view of one, would give it other cells. It may have more rows.
    static void checkImage(const ZR::Image& hog, const ZR::Size& cells) {
        ZR_CHECK_COLOR_MODE(hog, ZR::COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
        const int64_t rowBytes = int64_t{CELL_BYTES} * cells.width;
        ZR_ASSERT(hog.width() >= cells.width && hog.height() >= cells.height &&
                      int64_t{hog.stripLength()} >= rowBytes,
                  "the HOG integral image of " << hog.size() << " with rows " << hog.stripLength()
                                               << " bytes apart is too small for " << cells
                                               << " cells");
        ZR_ASSERT(cells.height == 1 || int64_t{hog.stripLength()} == rowBytes,
                  "the HOG integral image of " << hog.size() << " with rows " << hog.stripLength()
                                               << " bytes apart is not one of " << cells
                                               << " cells in rows " << rowBytes << " bytes apart");
    }

    /// Prepares `classify` for that image, asserting as `reader` does, and changing nothing then.
    /// Turns and mirroring take the part along.
    void moveHogRoi(const ZR::Rect& roi);
    /// What `classify` reads.
    const Reader& placedReader() const { return reader_; }
    /// The cells of the image of that part (`cellsFor`).
    ZR::Size placedCells() const { return cellsFor(roi_); }
    /// `hog` is the HOG integral image of that part; asserts as `checkImage` does.
    int classify(const ZR::Image& hog) const {
        checkImage(hog, placedCells());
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
