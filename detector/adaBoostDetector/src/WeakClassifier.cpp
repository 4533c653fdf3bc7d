/*
 * Keeps a feature's vote table, with `pData` as the plain pointer to it, and lays rectangle
 * corners out as offsets into an integral image.
 */
#include "WeakClassifier.h"

#include <algorithm>

void WeakClassifier::setData(ZR::schar* data) {
    table_ = ZR::SharedArray<ZR::schar>(data, false);
    pData = data;
}

bool WeakClassifier::hasSameVotes(const WeakClassifier& other) const {
    // A missing table equals nothing, not even another missing one.
    return pData && other.pData && std::equal(pData, pData + TABLE_SIZE, other.pData);
}

ZR::schar* WeakClassifier::newTable() {
    table_ = new ZR::schar[TABLE_SIZE]();
    pData = table_.get();
    return pData;
}

BoxCorners::BoxCorners(const ZR::Rect& box, int rowLength, int channels, int channel) {
    const auto offset = [&](int64_t x, int64_t y) {
        // The 64-bit coordinates make the products 64-bit before the result is narrowed.
        return static_cast<int32_t>(y * rowLength + x * channels + channel);
    };
    topLeft = offset(box.left, box.top);
    topRight = offset(box.right, box.top);
    bottomLeft = offset(box.left, box.bottom);
    bottomRight = offset(box.right, box.bottom);
}

int integralRowLength(int rowBytes) {
    return static_cast<uint16_t>(rowBytes / static_cast<int>(sizeof(uint32_t)));
}
