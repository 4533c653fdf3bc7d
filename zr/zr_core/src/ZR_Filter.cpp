#include "ZR_Filter.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "ZR_ArithmeticOperations.h"
#include "ZR_Assert.h"
#include "ZR_FloatFilter.h"

/// `name` is what the message calls the image.
#define CHECK_PACKED(image, name)                                                    \
    ZR_ASSERT_AS(image.rowBytes() == image.stripLength(),                            \
                 #image ".width() * " #image ".depth() == " #image ".stripLength()", \
                 name ".width()[" << image.width() << "] != " name ".stripLength()[" \
                                  << image.stripLength() << "]")

namespace ZR {
namespace {

/// The plane kernels take their weights without const, but only read them.
float* weightsOf(const Image& filter) {
    return const_cast<float*>(filter.row<float>(0));
}

int floatStride(const Image& image) {
    ZR_ASSERT_EQ(image.stripLength() % sizeof(float), 0);
    return static_cast<int>(image.stripLength() / sizeof(float));
}

bool isFast(const Image& filter, int step) {
    return filter.size() == Size(3, 3) && step == 1;
}

Size outputSize(const Image& source, const Image& filter, int step) {
    ZR_ASSERT_GE(step, 1);
    ZR_ASSERT(!filter.size().isEmpty(), "incorrect filter size: " << filter.size());
    ZR_ASSERT_CONTAINS(source.rect(), filter.rect());
    const Size spare(source.width() - filter.width(), source.height() - filter.height());
    // A division is a subroutine on older phones, and the networks come here thousands of times.
    return step == 1 ? Size(spare.width + 1, spare.height + 1)
                     : Size(spare.width / step + 1, spare.height / step + 1);
}

void checkAccumulator(const Image& dst, const Size& size) {
    ZR_CHECK_COLOR_MODE(dst, COLOR_MODE_FLOAT);
    ZR_ASSERT_CONTAINS(dst.rect(), Rect(size));
}

/// The kernels load whole floats, and an ARMv7 float load faults at an address that is not a
/// multiple of four, while a reference may start at any byte and its rows lie any number of bytes
/// apart: every row must start on a float.
bool isAligned(const Image& image) {
    return reinterpret_cast<uintptr_t>(image.data()) % alignof(float) == 0 &&
           image.stripLength() % sizeof(float) == 0;
}

bool areAligned(std::initializer_list<const Image*> images) {
    return std::all_of(images.begin(), images.end(),
                       [](const Image* image) { return isAligned(*image); });
}

/// `image`, or an owned copy of it when its rows are not aligned: owned pixels are.
const Image& aligned(const Image& image, Image& copy) {
    if (isAligned(image)) {
        return image;
    }
    copy = image;
    return copy;
}

/// The same for an image that is written: the caller writes `copy` back when it is used.
Image& aligned(Image& image, Image& copy) {
    if (isAligned(image)) {
        return image;
    }
    copy = image;
    return copy;
}

void writeBack(const Image& copy, Image& image) {
    if (copy.isCreated()) {
        image = copy;  // Written through: the two have one size and mode.
    }
}

}  // namespace

void applyFilter(const Image& source, Image& target, const Image& filter) {
    ZR_CHECK_COLOR_MODE(source, COLOR_MODE_FLOAT);
    ZR_CHECK_COLOR_MODE(filter, COLOR_MODE_FLOAT);
    ZR_ASSERT(filter.width() % 2 == 1 && filter.height() % 2 == 1,
              "incorrect filter size: " << filter.size());
    const Size size = outputSize(source, filter, 1);
    ZR_CHECK_DISTINCT(source, target, size, COLOR_MODE_FLOAT);
    ZR_CHECK_DISTINCT(filter, target, size, COLOR_MODE_FLOAT);
    target.create(size, COLOR_MODE_FLOAT);
    CHECK_PACKED(source, "source");
    CHECK_PACKED(filter, "filter");

    if (!areAligned({&source, &filter, &target})) {
        Image sourceCopy, filterCopy, result;
        applyFilter(aligned(source, sourceCopy), result, aligned(filter, filterCopy));
        target = result;
        return;
    }

    auto correlate = applyFilter_3x3_step4;
    if (!isFast(filter, 1)) {
        correlate = applyFilter<float>;
    }
    correlate(source.row<float>(0), target.row<float>(0), source.width(), source.height(),
              weightsOf(filter), filter.width(), filter.height(), 0, source.width(),
              floatStride(target));
}

void applyFilterAdd(const Image& srcImg, Image& dst, const Image& filter, Image& tmpImg, float coef,
                    int step) {
    ZR_CHECK_COLOR_MODE(srcImg, COLOR_MODE_FLOAT);
    ZR_CHECK_COLOR_MODE(filter, COLOR_MODE_FLOAT);
    ZR_CHECK_COLOR_MODE(tmpImg, COLOR_MODE_FLOAT);
    CHECK_PACKED(srcImg, "srcImg");
    CHECK_PACKED(filter, "filter");
    const Size size = outputSize(srcImg, filter, step);
    const bool fast = isFast(filter, step);
    if (fast) {
        checkAccumulator(dst, size);
    } else {
        ZR_CHECK_SIZE(tmpImg, size);
        CHECK_PACKED(tmpImg, "tmpImg");
        // Its mode is asked only after the scratch image is written, but a header would not be.
        ZR_CHECK_PIXELS(dst);
    }
    // The fast path leaves the scratch image alone.
    if (!areAligned({&srcImg, &filter, &dst}) || !(fast || isAligned(tmpImg))) {
        Image srcCopy, filterCopy, dstCopy, tmpCopy;
        Image& scratch = fast ? tmpImg : aligned(tmpImg, tmpCopy);
        applyFilterAdd(aligned(srcImg, srcCopy), aligned(dst, dstCopy), aligned(filter, filterCopy),
                       scratch, coef, step);
        writeBack(dstCopy, dst);
        writeBack(tmpCopy, tmpImg);
        return;
    }

    if (fast) {
        applyFilterAddResToDst_Flt3x3_step4_StLen1_x3264(
            srcImg.row<float>(0), dst.row<float>(0), srcImg.width(), srcImg.height(),
            weightsOf(filter), 3, 3, coef, srcImg.width(), floatStride(dst));
        return;
    }
    applyFilter(srcImg.row<float>(0), tmpImg.row<float>(0), srcImg.width(), srcImg.height(),
                weightsOf(filter), filter.width(), filter.height(), coef, step);
    addImagesF(dst, tmpImg, dst);
}

void applyFilterAdd(const Image& srcImg, Image& dst0, Image& dst1, const Image& filter0,
                    const Image& filter1, Image& tmpImg0, Image& tmpImg1, float coef0, float coef1,
                    int step) {
    // Before either path writes anything, though a path may not use all.
    ZR_CHECK_PIXELS(dst0);
    ZR_CHECK_PIXELS(dst1);
    ZR_CHECK_PIXELS(filter1);
    ZR_CHECK_PIXELS(tmpImg1);
    ZR_CHECK_COLOR_MODE(srcImg, COLOR_MODE_FLOAT);
    ZR_CHECK_COLOR_MODE(filter0, COLOR_MODE_FLOAT);
    ZR_CHECK_COLOR_MODE(tmpImg0, COLOR_MODE_FLOAT);
    CHECK_PACKED(srcImg, "srcImg");
    CHECK_PACKED(filter0, "filter");
    if (!isFast(filter0, step) || !isFast(filter1, step)) {
        applyFilterAdd(srcImg, dst0, filter0, tmpImg0, coef0, step);
        applyFilterAdd(srcImg, dst1, filter1, tmpImg1, coef1, step);
        return;
    }
    ZR_CHECK_COLOR_MODE(filter1, COLOR_MODE_FLOAT);
    CHECK_PACKED(filter1, "filter");
    const Size size = outputSize(srcImg, filter0, step);
    checkAccumulator(dst0, size);
    checkAccumulator(dst1, size);
    if (!areAligned({&srcImg, &filter0, &filter1, &dst0, &dst1})) {
        Image srcCopy, filterCopy0, filterCopy1, dstCopy0, dstCopy1;
        applyFilterAdd(aligned(srcImg, srcCopy), aligned(dst0, dstCopy0), aligned(dst1, dstCopy1),
                       aligned(filter0, filterCopy0), aligned(filter1, filterCopy1), tmpImg0,
                       tmpImg1, coef0, coef1, step);
        writeBack(dstCopy0, dst0);
        writeBack(dstCopy1, dst1);
        return;
    }
    applyFilterAdd(srcImg.row<float>(0), dst0.row<float>(0), dst1.row<float>(0), srcImg.width(),
                   srcImg.height(), weightsOf(filter0), weightsOf(filter1), 3, 3, coef0, coef1,
                   srcImg.width(), floatStride(dst0), floatStride(dst1), step);
}

}  // namespace ZR
