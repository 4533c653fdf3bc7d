#pragma once

#include <cstdint>
#include <iosfwd>

#include "ZR_Assert.h"
#include "ZR_BaseRect.h"
#include "ZR_SharedPtr.h"
#include "ZR_Types.h"

/// What the three kinds of weak classifier share. Each measures one thing in a window, as an index
/// from 0 to 255, and votes with that entry of its table. Copies share the table.
class WeakClassifier {
public:
    static constexpr int TABLE_SIZE = 256;

    /// Uses the `TABLE_SIZE` votes in place: they must outlive this classifier and its copies.
    void setData(ZR::schar* data);
    bool hasData() const { return pData != nullptr; }

    /// Asserts that there is a table.
    const ZR::schar* votes() const {
        ZR_ASSERT_NOT_NULL(pData);
        return pData;
    }
    /// Null without a table.
    const ZR::schar* data() const { return pData; }

protected:
    /// False when either has no table.
    bool hasSameVotes(const WeakClassifier& other) const;

    /// Replaces the table by one of its own, all zero.
    ZR::schar* newTable();

    void loadVotes(std::istream& is);
    void saveVotes(std::ostream& os) const;
    void writeVotes(std::ostream& os) const;

private:
    ZR::schar* pData = nullptr;
    ZR::SharedArray<ZR::schar> table_;
};

/// A weak classifier reduced to what a scan needs for images of one layout.
template <typename Reader>
struct Probe {
    Reader reader;
    const ZR::schar* votes;
};

/// The corners of a box in an integral image, as distances in 32-bit elements. The default box sums
/// to 0.
struct BoxCorners {
    int32_t topLeft = 0;
    int32_t topRight = 0;
    int32_t bottomLeft = 0;
    int32_t bottomRight = 0;

    BoxCorners() = default;
    /// For one of the `channels` of an image with `rowLength` elements a row.
    BoxCorners(const ZR::Rect& box, int rowLength, int channels = 1, int channel = 0);

    uint32_t sum(const uint32_t* origin) const {
        return origin[topLeft] - origin[topRight] - origin[bottomLeft] + origin[bottomRight];
    }
};

/// The cells in a row of an integral image, to 16 bits: for 65,536 cells and more it wraps around,
/// and the features read at wrong cells, though never beyond their rectangles' last rows.
int integralRowLength(int rowBytes);

/// The widest and highest window that a ring file may describe.
constexpr int MAX_INTEGRAL_COLUMNS = 16383;
