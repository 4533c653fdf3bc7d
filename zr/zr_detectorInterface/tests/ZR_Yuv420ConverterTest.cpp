#include "ZR_Yuv420Converter.h"

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;
using Bytes = std::vector<uchar>;

Image convertPixelByPixel(const Image& nv21, int zoom, bool swapRedBlue) {
    const int rows = nv21.height() * 2 / 3;
    Image bgr(Size(nv21.width() / zoom, rows / zoom), COLOR_MODE_BGR);
    uchar* out = bgr.data();
    for (int y = 0; y < rows; y += zoom) {
        for (int x = 0; x < nv21.width(); x += zoom) {
            const uchar* pair = nv21.data(x / 2 * 2, rows + y / 2);
            computeBgr(*nv21.data(x, y), pair[1] - 128, pair[0] - 128, out, swapRedBlue);
        }
    }
    return bgr;
}

Bytes pixelOf(int y, int u, int v, bool swapRedBlue = false) {
    Bytes pixel(3);
    uchar* out = pixel.data();
    computeBgr(y, u, v, out, swapRedBlue);
    return pixel;
}

TEST(Yuv420, ConvertsWorkedPixels) {
    EXPECT_EQ(pixelOf(16, 0, 0), Bytes(3, 18));
    EXPECT_EQ(pixelOf(219, 0, 0), Bytes(3, 254));
    EXPECT_EQ(pixelOf(255, 0, 0), Bytes(3, 255));
    EXPECT_EQ(pixelOf(100, -20, 30), (Bytes{76, 99, 164}));
    EXPECT_EQ(pixelOf(100, -128, 127, true), (Bytes{255, 63, 0}));
}

TEST(Yuv420, WholeBuffersMatchSinglePixels) {
    for (const int width : {2, 16, 54}) {
        const GuardedImage nv21(randomImage({width, 18}, COLOR_MODE_MONO));
        for (const int zoom : {1, 2}) {
            for (const bool swapRedBlue : {false, true}) {
                Image bgr;
                yuv420toBgr(nv21, bgr, zoom == 2, swapRedBlue);
                EXPECT_SAME_BYTES(bgr, convertPixelByPixel(nv21, zoom, swapRedBlue));
            }
        }
    }
}

TEST(Yuv420, ReadsAViewWithGapsAsItsCompactCopy) {
    for (const int width : {16, 34}) {
        const Image nv21 = randomImage({width, 12}, COLOR_MODE_MONO);
        for (const bool zoomTwice : {false, true}) {
            Image expected;
            Image bgr;
            yuv420toBgr(nv21, expected, zoomTwice, false);
            yuv420toBgr(GuardedImage(nv21, 5), bgr, zoomTwice, false);
            EXPECT_SAME_BYTES(bgr, expected);
        }
    }
}

/// Buffers that no NV21 frame fills, with what the refusal must name.
const struct {
    Size size;
    ColorMode mode;
    const char* fragment;
} BAD_BUFFERS[] = {
    {{17, 18}, COLOR_MODE_MONO, "Size(17, 18) has an odd width"},
    {{16, 16}, COLOR_MODE_MONO, "Size(16, 16) has a height that is no multiple of 3"},
    {{16, 18}, COLOR_MODE_BGR, "COLOR_MODE_BGR has 3 bytes a pixel"},
};

TEST(Yuv420, RefusesABufferThatNoFrameFills) {
    for (const auto& bad : BAD_BUFFERS) {
        const Image buffer = randomImage(bad.size, bad.mode);
        for (const bool zoomTwice : {false, true}) {
            Image target(Size(3, 1), COLOR_MODE_MONO);
            EXPECT_ASSERTION(yuv420toBgr(buffer, target, zoomTwice, false), bad.fragment);
            EXPECT_EQ(target.size(), Size(3, 1));
        }
    }
    Image target;
    EXPECT_ASSERTION(yuv420toBgr(Image(), target, true, false), "not an NV21 buffer");
    Image header;
    header.createHeader(Size(640, 720), COLOR_MODE_MONO);
    EXPECT_ASSERTION(yuv420toBgr(header, target, false, false), "Size(640, 720) has no pixels");
}

TEST(Yuv420Converter, FollowsItsSourceFromFrameToFrame) {
    const SharedPtr<ImageData> source(new ImageData);
    Yuv420Converter bgr(source, COLOR_MODE_BGR, true, false);
    Yuv420Converter mono(source, COLOR_MODE_MONO, false, false);
    EXPECT_EQ(bgr.name(), "Yuv420Converter COLOR_MODE_BGR zoomTwice_ = 1 swapRedBlue_ 0 of (" +
                              source->name() + ")");

    unsigned seed = 0;
    for (const int width : {8, 8, 4}) {
        const Image nv21 = randomImage({width, 6}, COLOR_MODE_MONO, ++seed);
        source->resetRecursive();
        source->set(nv21);
        source->updateRecursive();
        EXPECT_SAME_BYTES(bgr.get(), convertPixelByPixel(nv21, 2, false));
        EXPECT_EQ(mono.size(), Size(width, 4));
        EXPECT_EQ(mono.get().data(), nv21.data());
    }

    EXPECT_ASSERTION(Yuv420Converter(source, COLOR_MODE_MONO, true, false).get(), "only zoom 1");
    EXPECT_ASSERTION(Yuv420Converter(source, COLOR_MODE_RGB, true, false).get(),
                     "Only mono and bgr are supported COLOR_MODE_RGB");
}

/// A BGR half-size and a MONO node over one source.
class Yuv420Converters : public testing::Test {
protected:
    void showFrame(const Image& frame) {
        source->resetRecursive();
        source->set(frame);
        source->updateRecursive();
    }

    const SharedPtr<ImageData> source{new ImageData};
    Yuv420Converter bgr{source, COLOR_MODE_BGR, true, false};
    Yuv420Converter mono{source, COLOR_MODE_MONO, false, false};
    const Image nv21 = randomImage({8, 6}, COLOR_MODE_MONO);
};

TEST_F(Yuv420Converters, ReadAFrameWithGapsBetweenItsRows) {
    const GuardedImage withGaps(nv21, 3);
    showFrame(withGaps);
    Image luma;
    luma.createRef(nv21, Rect(0, 0, 8, 4));
    EXPECT_SAME_BYTES(bgr.get(), convertPixelByPixel(nv21, 2, false));
    EXPECT_SAME_BYTES(mono.get(), luma);
    EXPECT_EQ(mono.get().data(), withGaps.data());
}

TEST_F(Yuv420Converters, ShowTheLastFrameTheyComputedAfterTheSourceDroppedIt) {
    struct Read {
        const char* name;
        Image (*read)(Yuv420Converter& node);
    };
    const Read reads[] = {
        {"get()", [](Yuv420Converter& node) { return node.get(); }},
        {"get(rect)", [](Yuv420Converter& node) { return node.get(Rect(2, 1, 6, 3)); }},
        {"getRaw()", [](Yuv420Converter& node) { return node.getRaw(); }},
        {"get(rect, target)",
         [](Yuv420Converter& node) {
             Image target;
             node.get(node.rect(), target);
             return target;
         }},
    };
    unsigned seed = 0;
    for (const Read& read : reads) {
        for (const Size& next : {Size(8, 6), Size(4, 3)}) {
            SCOPED_TRACE(std::string(read.name) + " after a frame of " + toStr(next));
            Image shown;
            {
                const Image frame = randomImage({8, 6}, COLOR_MODE_MONO, ++seed);
                showFrame(frame);
                mono.get();
                Image luma;
                luma.createRef(frame, Rect(0, 0, 8, 4));
                shown = luma;
            }
            source->set(randomImage(next, COLOR_MODE_MONO, ++seed));
            const Image seen = read.read(mono);
            EXPECT_SAME_BYTES(seen, shown);
        }
    }
}

TEST_F(Yuv420Converters, RefuseABufferThatNoFrameFills) {
    for (const auto& bad : BAD_BUFFERS) {
        // A good frame first, whose pixels a refused one must not hand on.
        showFrame(nv21);
        bgr.get();
        mono.get();
        const Image buffer = randomImage(bad.size, bad.mode);
        showFrame(buffer);
        EXPECT_ASSERTION(bgr.get(), bad.fragment);
        EXPECT_ASSERTION(mono.get(), bad.fragment);
    }
    Image header;
    header.createHeader(nv21.size(), COLOR_MODE_MONO);
    EXPECT_ASSERTION(source->set(header), "source image has no pixels");
}

}  // namespace
}  // namespace ZR
