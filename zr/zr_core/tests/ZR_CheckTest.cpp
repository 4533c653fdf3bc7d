#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestLog.h"
#include "ZR_ArchiveO.h"
#include "ZR_ArithmeticOperations.h"
#include "ZR_Check.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_Contrast.h"
#include "ZR_Depth.h"
#include "ZR_Draw.h"
#include "ZR_Filter.h"
#include "ZR_GaussianFilter.h"
#include "ZR_Gradient.h"
#include "ZR_Halving.h"
#include "ZR_Hog.h"
#include "ZR_ImageHistogram.h"
#include "ZR_ImagePyramid.h"
#include "ZR_ImageStatistics.h"
#include "ZR_ImageTransform.h"
#include "ZR_IntegralImage.h"
#include "ZR_MedianFilter.h"
#include "ZR_ObjectLocation.h"
#include "ZR_ResizeImage.h"
#include "ZR_RmctPyramid.h"
#include "ZR_RmctTransform.h"
#include "ZR_RotateAndZoom.h"
#include "ZR_SkipSampling.h"
#include "ZR_Text.h"
#include "ZR_Vectorize.h"
#include "ZR_ZoomAndSmooth.h"

using namespace ZR;

namespace {

Image header(ColorMode mode, Size size = Size(8, 8)) {
    Image image;
    image.createHeader(size, mode);
    return image;
}

Image filled(ColorMode mode, Size size = Size(8, 8)) {
    Image image(size, mode);
    zero(image);
    return image;
}

TEST(Check, RefusesAHeaderAndTakesAnImageOfNoArea) {
    EXPECT_ASSERTION(checkColorMode(header(COLOR_MODE_MONO), COLOR_MODE_MONO),
                     "image has no pixels: Size(8, 8)");
    EXPECT_ASSERTION(checkForCreation(header(COLOR_MODE_BGR)), "has no pixels");
    EXPECT_ASSERTION(checkImages(header(COLOR_MODE_MONO), filled(COLOR_MODE_MONO)),
                     "has no pixels");
    EXPECT_ASSERTION(checkColorMode(header(COLOR_MODE_MONO), COLOR_MODE_BGR),
                     "have COLOR_MODE_MONO, but need COLOR_MODE_BGR");
    for (const Size size : {Size(0, 0), Size(8, 0), Size(0, 8)}) {
        checkColorMode(header(COLOR_MODE_MONO, size), COLOR_MODE_MONO);
        checkForCreation(header(COLOR_MODE_MONO, size));
        checkPixels(Image());
    }
    checkImages(filled(COLOR_MODE_FLOAT), filled(COLOR_MODE_FLOAT));
}

/// An operation given an 8 x 8 header of `mode` as its source.
struct HeaderSource {
    const char* family;
    ColorMode mode;
    std::function<void(const Image& source)> call;
};

std::ostream& operator<<(std::ostream& stream, const HeaderSource& row) {
    return stream << row.family;
}

class HeaderAsSource : public testing::TestWithParam<HeaderSource> {};

// Each of these read the null pixels of a header before it was refused.
TEST_P(HeaderAsSource, IsRefused) {
    const HeaderSource& row = GetParam();
    EXPECT_ASSERTION(row.call(header(row.mode)), "has no pixels");
}

const HeaderSource HEADER_SOURCES[] = {
    {"arithmetic of one source", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         addValue(source, target, uchar{1});
     }},
    {"arithmetic of two sources", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         absDiff(filled(COLOR_MODE_MONO), source, target);
     }},
    {"blend by a weight", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         interpolateImages(source, source, target, uchar{100});
     }},
    {"blend by a mask", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_MONO);
         interpolateImages(source, filled(COLOR_MODE_MONO), target);
     }},
    {"colour conversion", COLOR_MODE_BGR,
     [](const Image& source) {
         Image target;
         toMono(source, target);
     }},
    {"depth display", COLOR_MODE_DEPTH,
     [](const Image& source) {
         Image target;
         depthToMono(source, target, 0, 1000);
     }},
    {"contrast", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         equalizeHistogram(source, target);
     }},
    {"filter", COLOR_MODE_FLOAT,
     [](const Image& source) {
         Image filter;
         initGaussianFilter(filter, 3, 1);
         Image target;
         applyFilter(source, target, filter);
     }},
    {"separable filter", COLOR_MODE_MONO,
     [](const Image& source) {
         Image filter;
         initGaussianFilter1d(filter, 3, 1);
         Image target;
         applyFilter1dHorizontal<uchar>(source, target, filter);
     }},
    {"median", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         medianBlock(source, target, 3);
     }},
    {"gradient", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         computeGradients(source, target);
     }},
    {"vector Sobel", COLOR_MODE_MONO,
     [](const Image& source) {
         Image dx;
         Image dy;
         computeSobelGradient(source, dx, dy);
     }},
    {"halving", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         zoomImageTwice(source, target);
     }},
    {"skip sampling", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_MONO, Size(4, 4));
         zoom_skip<uchar>(source, target, 2);
     }},
    {"resize", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         resizeImageBilinear(source, target, 0.5f);
     }},
    {"zoom and smooth", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         zoomImage(source, target, 2);
     }},
    {"rotate and zoom", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_MONO);
         rotateAndZoomImage(source, target, 0.5f, 1, PointF(4, 4));
     }},
    {"integral image", COLOR_MODE_MONO,
     [](const Image& source) {
         Image integral;
         computeIntegral(source, integral);
     }},
    {"integral of gradients", COLOR_MODE_MONO,
     [](const Image& source) {
         Image hog;
         computeIntegralHog(source, hog, source.rect(), COLOR_MODE_INTEGRAL_HOG_UNSIGNED6);
     }},
    {"census transform", COLOR_MODE_MONO,
     [](const Image& source) {
         Image rmct;
         computeRmct(source, rmct);
     }},
    {"census pyramid", COLOR_MODE_MONO,
     [](const Image& source) {
         RmctPyramid pyramid;
         pyramid.init(2, 1, 2);
         pyramid.setMono(source);
         pyramid.compute();
     }},
    {"image pyramid", COLOR_MODE_MONO,
     [](const Image& source) {
         ImagePyramid pyramid;
         pyramid.init(2, 1, 2);
         pyramid.compute(source, false);
     }},
    {"transform", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         transpose(source, target);
     }},
    {"flip", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         flipTopBottom(source, target);
     }},
    {"census difference", COLOR_MODE_RMCT, [](const Image& source) { bitDiffSum(source, source); }},
    {"copy", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target;
         copyImage(source, target, Rect(0, 0, 4, 4));
     }},
    {"statistics", COLOR_MODE_MONO, [](const Image& source) { imageMean(source); }},
    {"histogram", COLOR_MODE_MONO,
     [](const Image& source) {
         ImageHistogram histogram;
         histogram.compute(source);
     }},
    {"drawing", COLOR_MODE_RGBA,
     [](const Image& source) {
         Image target = filled(COLOR_MODE_RGBA);
         drawRgbaImage(target, source);
     }},
    {"drawing into", COLOR_MODE_MONO,
     [](const Image& source) {
         Image target = source;
         drawRectangle(target, Rect(1, 1, 4, 4), Color(255, 255, 255));
     }},
    {"patch", COLOR_MODE_MONO,
     [](const Image& source) {
         ObjectLocation location;
         location.center = PointF(4, 4);
         location.size = BaseSize<float>(4, 4);
         Image patch;
         location.getPatch(source, Size(4, 4), patch);
     }},
    {"archive record", COLOR_MODE_MONO,
     [](const Image& source) {
         std::ostringstream stream;
         ArchiveO archive(stream);
         archive& source;
     }},
    // Refused before a byte of the file's head is written.
    {"image file", COLOR_MODE_MONO,
     [](const Image& source) {
         std::ostringstream stream;
         EXPECT_ASSERTION(source.savePgm(stream), "has no pixels");
         EXPECT_ASSERTION(source.saveAscii(stream), "has no pixels");
         EXPECT_EQ(stream.str(), "");
         source.save(testing::TempDir() + "/header/image.pgm");
     }},
};

std::string familyName(const testing::TestParamInfo<HeaderSource>& info) {
    std::string name = info.param.family;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, HeaderAsSource, testing::ValuesIn(HEADER_SOURCES), familyName);

/// An operation that writes into `target` as it is, given an 8 x 8 header of `mode` there.
class HeaderAsTarget : public testing::TestWithParam<HeaderSource> {};

TEST_P(HeaderAsTarget, IsRefused) {
    const HeaderSource& row = GetParam();
    Image target = header(row.mode);
    EXPECT_ASSERTION(row.call(target), "has no pixels");
}

// `call` casts the constness away: each of these writes its argument.
Image& written(const Image& image) {
    return const_cast<Image&>(image);
}

const HeaderSource HEADER_TARGETS[] = {
    {"skip sampling", COLOR_MODE_MONO,
     [](const Image& target) { zoom_skip<uchar>(filled(COLOR_MODE_MONO), written(target), 1); }},
    {"blend by a mask", COLOR_MODE_MONO,
     [](const Image& target) {
         interpolateImages(filled(COLOR_MODE_MONO), filled(COLOR_MODE_MONO), written(target));
     }},
    {"rotate and zoom", COLOR_MODE_MONO,
     [](const Image& target) {
         rotateAndZoomImage(filled(COLOR_MODE_MONO), written(target), 0.5f, 1, PointF(4, 4));
     }},
    {"copy into", COLOR_MODE_MONO,
     [](const Image& target) {
         copyImage(filled(COLOR_MODE_MONO), written(target), Rect(0, 0, 4, 4), Point(1, 1));
     }},
    {"drawing", COLOR_MODE_RGBA,
     [](const Image& target) { drawRgbaImage(written(target), filled(COLOR_MODE_RGBA)); }},
    {"bilinear grey", COLOR_MODE_MONO,
     [](const Image& target) { resizeBilinearGray(filled(COLOR_MODE_MONO), written(target)); }},
    {"line", COLOR_MODE_BGR,
     [](const Image& target) {
         drawLine(written(target), Point(0, 0), Point(5, 3), Color(200, 100, 50));
     }},
    {"fill", COLOR_MODE_MONO, [](const Image& target) { fill(written(target), uchar{7}); }},
    {"threshold in place", COLOR_MODE_MONO,
     [](const Image& target) { threshold(written(target), 100u); }},
    {"zoom and smooth into", COLOR_MODE_MONO,
     [](const Image& target) {
         integralZoom(filled(COLOR_MODE_MONO, Size(16, 16)), written(target));
     }},
};

INSTANTIATE_TEST_SUITE_P(Families, HeaderAsTarget, testing::ValuesIn(HEADER_TARGETS), familyName);

}  // namespace
