/*
 * Runs pixel conversions and camera frame readers on tiny images whose results can be worked out
 * by hand. A test builds a source, passes it with a caller-owned target to the code under test,
 * then compares the target with literal bytes, a hand-built image or the result of a direct call.
 * Refused calls are followed in several tests by another comparison, so an assertion that fires
 * after the target was touched still fails. Two dispatch levels are covered: functions that choose
 * by source mode, and toColorMode, which chooses by wanted mode.
 */
#include "ZR_ColorSpaceConversion.h"

#include <cmath>

#include "TestAllocations.h"
#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Gradient.h"
#include "ZR_IntegralImage.h"
#include "ZR_RmctTransform.h"

namespace ZR {
namespace {

using namespace Testing;
using Conversion = void (*)(const Image&, Image&, const Rect&);

// Starts from an empty target, so the conversion has to set size and mode itself. The default Rect
// has no area, which the plain conversions take to mean the whole source.
Image converted(Conversion convert, const Image& source, const Rect& rect = Rect()) {
    Image target;
    convert(source, target, rect);
    return target;
}

// The array carries no length here, so count must not exceed what the producer allocated.
Bytes bytesOf(const SharedArray<uchar>& array, size_t count) {
    return {array.get(), array.get() + count};
}

TEST(ColorSpaceConversion, WritesOnlyTheRectOfAFullSizeTargetAndReusesIt) {
    const GuardedImage source(uniformImage(Size(3, 3), COLOR_MODE_BGR, 255), 5);
    GuardedImage target(uniformImage(Size(3, 3), COLOR_MODE_MONO, 7), 2);
    // Rect holds left, top, right and bottom, with the last two exclusive. Rect(1, 1, 3, 2)
    // therefore covers pixels (1, 1) and (2, 1), which are elements 4 and 5 of the 3 by 3 target.
    // The target already has the right size and mode, so no allocation is expected.
    EXPECT_EQ(countAllocations([&] { bgrToMono(source, target, Rect(1, 1, 3, 2)); }), 0u);
    EXPECT_EQ(elementsOf(target), (Bytes{7, 7, 7, 7, 235, 235, 7, 7, 7}));

    // A right edge left of the left edge, or a bottom above the top, selects nothing. Such a rect
    // must not be confused with one of zero width, which selects everything.
    for (const Rect& inverted : {Rect(2, 0, 1, 3), Rect(3, 3, 0, 0)}) {
        bgrToMono(source, target, inverted);
        EXPECT_EQ(elementsOf(target), (Bytes{7, 7, 7, 7, 235, 235, 7, 7, 7}));
    }
    // Left equals right, so this rect is empty but not inverted, and all nine pixels are written.
    bgrToMono(source, target, Rect(1, 0, 1, 2));
    EXPECT_EQ(elementsOf(target), Bytes(9, 235));
    // A partial rect limits what is written, not the target's size, which follows the source.
    EXPECT_EQ(converted(bgrToMono, source, Rect(0, 0, 1, 1)).size(), Size(3, 3));
}

TEST(ColorSpaceConversion, ChecksTheRectThenTheModeAndLeavesTheTargetAlone) {
    Image rgb = randomImage(Size(4, 2), COLOR_MODE_RGB);
    Image target = makeRow(COLOR_MODE_MONO, {9});
    // Both the rect and the mode are wrong in this call; the message about the rect shows that it
    // is checked first.
    EXPECT_ASSERTION(bgrToMono(rgb, target, Rect(0, 0, 5, 2)),
                     "function bgrToMono:    \nRect(0, 0, 5, 2) is out of Rect(0, 0, 4, 2)\n");
    // The rect has zero width yet lies outside the image. Bounds are tested before an empty rect
    // is widened to the whole image, so it is refused.
    EXPECT_ASSERTION(rgbToMono(rgb, target, Rect(-1, 0, -1, 1)),
                     "`(source.rect()).contains(rect)`");
    EXPECT_ASSERTION(bgrToMono(rgb, target), "`(source).colorMode() == (COLOR_MODE_BGR)`");
    EXPECT_EQ(target, makeRow(COLOR_MODE_MONO, {9}));

    EXPECT_ASSERTION(rgbToRgba(rgb, rgb), "cannot work in place");
    // Relies on randomImage giving the same pixels again for the same size and mode.
    EXPECT_EQ(rgb, randomImage(Size(4, 2), COLOR_MODE_RGB));
}

TEST(ColorSpaceConversion, EveryColorLayoutGivesTheSameStudioRangeValues) {
    // Black, white, red, green, blue, and a grey that rounding would make 17.
    const Image rgb =
        makeRow(COLOR_MODE_RGB, {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 1, 1});
    const Image yuv = makeRow(COLOR_MODE_YUV, {16, 128, 128, 235, 128, 128, 81, 90, 239, 144, 54,
                                               34, 40, 239, 110, 16, 128, 128});
    // The YUV row is a source as well: its luma is already in studio range, so toMono must hand it
    // over without scaling it a second time.
    for (const Image& source : {rgb, converted(toBgr, rgb), converted(toRgba, rgb), yuv}) {
        SCOPED_TRACE(source.colorMode());
        EXPECT_EQ(converted(toMono, source), makeRow(COLOR_MODE_MONO, {16, 235, 81, 144, 40, 16}));
        EXPECT_EQ(converted(toYuv, source), yuv);
    }
    // A mono source counts as full range, so its values are compressed on the way to luma: 1
    // becomes 16 and 128 becomes 126. Chroma is the neutral 128.
    EXPECT_EQ(converted(toYuv, makeRow(COLOR_MODE_MONO, {1, 128})),
              makeRow(COLOR_MODE_YUV, {16, 128, 128, 126, 128, 128}));
}

TEST(ColorSpaceConversion, YuvComesBackUnexpandedAndClamped) {
    const Image yuv = makeRow(COLOR_MODE_YUV, {16, 128, 128, 255, 255, 255, 0, 0, 0, 81, 90, 239});
    // Luma 16 stays 16 instead of being stretched to 0, so a round trip through YUV does not
    // restore the original. Pure red, stored as 81, 90, 239, returns as 233, 16, 15. Sums outside
    // a byte are clamped, as in the second and third pixels.
    const Image rgb = makeRow(COLOR_MODE_RGB, {16, 16, 16, 255, 123, 255, 0, 132, 0, 233, 16, 15});
    EXPECT_EQ(converted(toRgb, yuv), rgb);
    EXPECT_EQ(converted(toBgr, yuv), converted(toBgr, rgb));
    EXPECT_EQ(converted(toRgba, yuv), converted(toRgba, rgb));
}

TEST(ColorSpaceConversion, DispatchersPickTheConversionAndItsScaleBySourceMode) {
    const Image mono = makeRow(COLOR_MODE_MONO, {77});
    const Image bgr = makeRow(COLOR_MODE_BGR, {30, 20, 10});
    const Image rgb = makeRow(COLOR_MODE_RGB, {10, 20, 30});
    const Image rgba = makeRow(COLOR_MODE_RGBA, {10, 20, 30, 0});
    const Image mono16 = makeRow<ushort>(COLOR_MODE_MONO16, {2, 256});
    const Image depths = makeRow<ushort>(COLOR_MODE_DEPTH, {500, 501, 4999, 5000});
    const Image floats = makeRow<float>(COLOR_MODE_FLOAT, {0.999f, 2.0f});
    // The scale depends on the target as well as the source. A 16-bit 2 gives 2 in RGB and BGR but
    // 200 in RGBA; a float 0.999 gives 0 in mono but 99 in BGR. Depth maps 500 to 5000 linearly
    // onto 0 to 255 in mono, so 4999 gives 4499 * 255 / 4500, truncated to 254. In colour both end
    // values are black and only depths between them get a hue. Alpha becomes 255, except that an
    // RGBA source is copied with its own.
    const struct {
        Conversion convert;
        const Image& source;
        Image expected;
    } cases[] = {
        {toMono, depths, makeRow(COLOR_MODE_MONO, {0, 0, 254, 255})},
        {toMono, floats, makeRow(COLOR_MODE_MONO, {0, 2})},
        {toRgb, mono, makeRow(COLOR_MODE_RGB, {77, 77, 77})},
        {toRgb, mono16, makeRow(COLOR_MODE_RGB, {2, 2, 2, 255, 255, 255})},
        {toRgb, depths, makeRow(COLOR_MODE_RGB, {0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 0})},
        {toRgb, bgr, rgb},
        {toRgb, rgb, rgb},
        {toRgba, mono, makeRow(COLOR_MODE_RGBA, {77, 77, 77, 255})},
        {toRgba, mono16, makeRow(COLOR_MODE_RGBA, {200, 200, 200, 255, 255, 255, 255, 255})},
        {toRgba, bgr, makeRow(COLOR_MODE_RGBA, {10, 20, 30, 255})},
        {toRgba, rgb, makeRow(COLOR_MODE_RGBA, {10, 20, 30, 255})},
        {toRgba, rgba, rgba},
        {toBgr, mono, makeRow(COLOR_MODE_BGR, {77, 77, 77})},
        {toBgr, mono16, makeRow(COLOR_MODE_BGR, {2, 2, 2, 255, 255, 255})},
        {toBgr, depths, makeRow(COLOR_MODE_BGR, {0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0})},
        {toBgr, floats, makeRow(COLOR_MODE_BGR, {99, 99, 99, 200, 200, 200})},
        {toBgr, bgr, bgr},
        {toBgr, rgb, bgr},
        {toBgr, rgba, bgr},
    };
    for (const auto& [convert, source, expected] : cases) {
        EXPECT_EQ(converted(convert, source), expected) << "from " << source.colorMode();
    }

    // The dispatchers do not accept the same source modes: 16-bit mono works for the three colour
    // targets but not here, and RGBA can become BGR but not RGB.
    EXPECT_ASSERTION(converted(toMono, mono16), "color mode not handled: COLOR_MODE_MONO16");
    EXPECT_ASSERTION(converted(toYuv, mono16), "color mode not handled: COLOR_MODE_MONO16");
    EXPECT_ASSERTION(converted(toRgb, rgba), "color mode not handled: COLOR_MODE_RGBA");
    EXPECT_ASSERTION(converted(toRgba, depths), "color mode not handled: COLOR_MODE_DEPTH");
    EXPECT_ASSERTION(converted(toBgr, Image()), "color mode not handled: COLOR_MODE_UNDEFINED");
}

TEST(ColorSpaceConversion, ToColorModeCoversTheWholeImageInEveryModeItMakes) {
    const Image mono = randomImage(Size(6, 5), COLOR_MODE_MONO);
    Image gradient;
    Image rmct;
    Image integral;
    SobelGradient(mono, gradient);
    computeRmct(mono, rmct, mono.rect());
    computeIntegral(mono, integral, mono.rect());

    // One target serves all passes, so each call must replace the mode left by the one before.
    Image target;
    for (const Image& expected :
         {mono, converted(toBgr, mono), converted(toRgb, mono), converted(toYuv, mono),
          converted(toRgba, mono), gradient, rmct, integral}) {
        toColorMode(mono, target, expected.colorMode());
        EXPECT_SAME_BYTES(target, expected);
    }
    // Asking for depth from a mono source yields the mono pixels. The target still holds the
    // integral image from the last pass, so a call that did nothing would not match.
    toColorMode(mono, target, COLOR_MODE_DEPTH);
    EXPECT_SAME_BYTES(target, mono);
}

TEST(ColorSpaceConversion, ToColorModeWidensOnlyAnEmptyRectInsideTheSource) {
    const Image mono = randomImage(Size(10, 10), COLOR_MODE_MONO);
    Image whole;
    Image target;
    computeIntegral(mono, whole);
    // Zero width and within the 10 by 10 image, so the integral covers the whole source.
    toColorMode(mono, target, COLOR_MODE_INTEGRAL, Rect(5, 5, 5, 10));
    EXPECT_SAME_BYTES(target, whole);

    // Also zero width, but its bottom of 20 lies below the image. The integral and BGR paths
    // refuse it instead of widening it.
    const Rect outside(5, 5, 5, 20);
    EXPECT_ASSERTION(toColorMode(mono, target, COLOR_MODE_INTEGRAL, outside),
                     "Rect must be inside image: rect = Rect(5, 5, 5, 20)");
    EXPECT_ASSERTION(toColorMode(mono, target, COLOR_MODE_BGR, outside), "is out of");
    // The transform cuts any rect to the image, and this one has then no area.
    Image cut;
    computeRmct(mono, cut, outside);
    // The rect has to reach the transform unchanged; widening it first would give the whole image
    // and differ from the direct call.
    toColorMode(mono, target, COLOR_MODE_RMCT, outside);
    EXPECT_SAME_BYTES(target, cut);
}

TEST(ColorSpaceConversion, ToColorModeRejectsWhatItCannotMake) {
    const Image floats = randomImage(Size(4, 4), COLOR_MODE_FLOAT);
    Image mono = randomImage(Size(4, 4), COLOR_MODE_MONO);
    // Float is not a mode toColorMode can produce, even when the source already has it.
    EXPECT_ASSERTION(toColorMode(floats, mono, COLOR_MODE_FLOAT),
                     "color mode not handled: COLOR_MODE_FLOAT");
    for (const ColorMode mode : {COLOR_MODE_GRADIENT, COLOR_MODE_RMCT, COLOR_MODE_INTEGRAL}) {
        EXPECT_ASSERTION(toColorMode(floats, mono, mode), "but need COLOR_MODE_MONO");
        // The mode is acceptable here, so the refusal comes from source and target being the same
        // object.
        EXPECT_ASSERTION(toColorMode(mono, mono, mode), "cannot work in place") << mode;
    }
    Image gradient;
    // An empty source has no mono mode either, yet it is accepted and gives an empty image of the
    // wanted mode.
    toColorMode(Image(), gradient, COLOR_MODE_GRADIENT);
    EXPECT_EQ(gradient.colorMode(), COLOR_MODE_GRADIENT);
    EXPECT_TRUE(gradient.size().isEmpty());
}

TEST(ColorSpaceConversion, ASourceOfTheWantedModeIsCopiedWithAClippedRect) {
    const Image source = makeRow(COLOR_MODE_MONO, {1, 2, 3});
    Image target = makeRow(COLOR_MODE_MONO, {9, 9, 9});
    // Copying treats rects differently from converting: an empty rect copies nothing, where a
    // conversion would take the whole image. If it were widened, the first two elements would be 1
    // and 2 instead of 9.
    toMono(source, target, Rect(1, 0, 1, 1));
    // Reaches past the source and is cut to its last pixel instead of being refused, so only the 3
    // is copied.
    toMono(source, target, Rect(2, 0, 8, 8));
    EXPECT_EQ(elementsOf(target), (Bytes{9, 9, 3}));
}

TEST(ColorSpaceConversion, ScaledValuesTruncateAndSaturateInUnalignedRows) {
    const GuardedImage floats(
        makeImage<float>(Size(3, 2), COLOR_MODE_FLOAT, {100.4f, 200, -6, NAN, INFINITY, -INFINITY}),
        1);
    const GuardedImage mono16(makeImage<ushort>(Size(1, 3), COLOR_MODE_MONO16, {3, 300, 65535}), 1);
    Image target;
    // Each result is value * 2 + 10, truncated: 100.4 gives 210.8 and is stored as 210. 410
    // saturates to 255 and -2 to 0. NaN becomes 0, and the infinities go to the matching end of
    // the range.
    floatToMono(floats, target, 10, 2);
    EXPECT_EQ(elementsOf(target), (Bytes{210, 255, 0, 0, 255, 0}));
    mono16ToMono(mono16, target, 0.5f);
    EXPECT_EQ(elementsOf(target), (Bytes{1, 150, 255}));

    // Float targets are neither truncated nor clamped, so negative and fractional results survive.
    mono16ToFloat(mono16, target, -0.5f);
    EXPECT_EQ(elementsOf<float>(target), (std::vector<float>{-1.5f, -150, -32767.5f}));
    monoToFloat(makeRow(COLOR_MODE_MONO, {255, 0}), target, 0.5f);
    EXPECT_EQ(target, makeRow<float>(COLOR_MODE_FLOAT, {127.5f, 0}));
}

// Values are given as bit patterns and compared as bytes, because negative zero equals zero and
// NaN never equals itself, so a float comparison could not tell whether the bits were kept. The
// second channel is filled with 0.
TEST(ColorSpaceConversion, FloatToFloat2KeepsNegativeZeroAndSignallingNan) {
    EXPECT_SAME_BYTES(
        converted(floatToFloat2, makeRow<uint32_t>(COLOR_MODE_FLOAT, {0x80000000, 0x7F800001})),
        makeRow<uint32_t>(COLOR_MODE_FLOAT2, {0x80000000, 0, 0x7F800001, 0}));
}

using Nv21Reader = void (*)(const uchar*, const Size&, Image&);

TEST(CameraBuffers, Nv21ReadersPlaceEverySampleAndStayInsideTheBuffer) {
    const Size size(6, 4);
    // An NV21 frame of 6 by 4 has 24 luma bytes and then 12 chroma bytes, 36 in all, which a 6 by
    // 6 mono image holds as six rows.
    const GuardedImage buffer(randomImage(Size(6, 6), COLOR_MODE_MONO));
    const struct {
        Nv21Reader read;
        ColorMode mode;
        // Distance between sampled pixels in both directions; 2 halves the width and height of the
        // output.
        int step;
        bool mirrored;
    } readers[] = {
        {nv21ToYuv, COLOR_MODE_YUV, 1, false},      {nv21ToYuvFlip, COLOR_MODE_YUV, 1, true},
        {nv21ToYuvZoom2, COLOR_MODE_YUV, 2, false}, {nv21ToYuvZoom2Flip, COLOR_MODE_YUV, 2, true},
        {nv21ToMono, COLOR_MODE_MONO, 1, false},    {nv21ToMonoFlip, COLOR_MODE_MONO, 1, true},
    };
    for (const auto& reader : readers) {
        Image expected(Size(size.width / reader.step, size.height / reader.step), reader.mode);
        for (int y = 0; y < size.height; y += reader.step) {
            for (int x = 0; x < size.width; x += reader.step) {
                // Each 2 by 2 block shares one chroma pair, stored V first, in the rows below the
                // luma. Pixel (3, 2) reads its pair at column 2, row 4 + 1 = 5.
                const uchar* vu = buffer.data(x & ~1, size.height + y / 2);
                const uchar yuv[] = {*buffer.data(x, y), vu[1], vu[0]};
                // Mirroring comes before the division by the step. With step 2, x = 0, 2, 4 lands
                // in columns 5 / 2 = 2, 3 / 2 = 1 and 1 / 2 = 0.
                const int column = (reader.mirrored ? size.width - 1 - x : x) / reader.step;
                // Copies as many bytes as the mode has channels, so mono takes the luma alone.
                std::copy_n(yuv, expected.depth(), expected.data(column, y / reader.step));
            }
        }
        GuardedImage target(uniformImage(expected.size(), reader.mode, 0), 3);
        reader.read(buffer.data(), size, target);

        // Both sides are odd, and the message names the height, so that is checked before the
        // width.
        EXPECT_ASSERTION(reader.read(buffer.data(), Size(3, 3), target), "height must be even: 3");
        EXPECT_ASSERTION(reader.read(buffer.data(), Size(3, 2), target), "width must be even: 3");
        EXPECT_ASSERTION(reader.read(buffer.data(), Size(-2, 2), target), "negative");
        EXPECT_ASSERTION(reader.read(nullptr, size, target), "no buffer for a frame of Size(6, 4)");
        // Compared only after the refused calls, so it also proves that they left the earlier
        // result intact.
        EXPECT_SAME_BYTES(target, expected);

        // A frame read into the image that holds it, which the reader would free first.
        Image frame(buffer);
        EXPECT_ASSERTION(reader.read(frame.data(), size, frame), "cannot work in place");
        EXPECT_SAME_BYTES(frame, buffer);
        // A view of it is made anew, and the image keeps the frame; one that is kept must not
        // overlap the frame.
        Image view;
        view.createRef(frame);
        reader.read(frame.data(), size, view);
        EXPECT_SAME_BYTES(view, expected);
        // A view of the mono frame can match the wanted size and mode only for the mono readers,
        // and only then would its pixels be kept and written over the frame being read.
        if (reader.mode == COLOR_MODE_MONO) {
            view.createRef(frame, Rect(expected.size()));
            EXPECT_ASSERTION(reader.read(frame.data(), size, view), "shares pixel bytes with");
        }

        Image empty;
        // A frame without area needs no buffer, so null is accepted, and the target still gets its
        // computed size.
        reader.read(nullptr, Size(0, 2), empty);
        EXPECT_EQ(empty.size(), Size(0, 2 / reader.step));
    }
}

TEST(CameraBuffers, YuvToNv21DropsOddSidesAndTakesTheTopLeftChroma) {
    Image source(Size(5, 3), COLOR_MODE_YUV);
    for (int i = 0; i < 15; ++i) {
        const uchar pixel[] = {uchar(i), uchar(100 + i), uchar(200 + i)};
        std::copy_n(pixel, 3, source.data(i % 5, i / 5));
    }
    SharedArray<uchar> nv21(new uchar[1]{42});
    // A second holder of the old array. yuvToNv21 has to put a new array into nv21 instead of
    // writing through the old one, which is a single byte long.
    const SharedArray<uchar> earlier = nv21;
    yuvToNv21(GuardedImage(source, 2), nv21);
    // The 5 by 3 source is cut to 4 by 2: eight luma bytes, skipping 4 and the last row, then one
    // V, U pair per block. The pairs come from pixels 0 and 2, the top left of their blocks, and
    // are not averaged.
    EXPECT_EQ(bytesOf(nv21, 12), (Bytes{0, 1, 2, 3, 5, 6, 7, 8, 200, 100, 202, 102}));
    EXPECT_EQ(earlier[0], 42);
    EXPECT_ASSERTION(yuvToNv21(Image(), nv21), "but need COLOR_MODE_YUV");
}

TEST(CameraBuffers, YuvToYuy2AveragesChromaAndKeepsTheHolderOnFailure) {
    const Bytes pixels = {10, 100, 200, 20, 101, 203, 1, 255, 0, 2, 255, 1};
    SharedArray<uchar> yuy2;
    yuvToYuy2(GuardedImage(makeImage(Size(2, 2), COLOR_MODE_YUV, pixels), 1), yuy2);
    EXPECT_ASSERTION(yuvToYuy2(Image(Size(3, 2), COLOR_MODE_YUV), yuy2), "width must be even: 3");
    EXPECT_ASSERTION(yuvToYuy2(Image(Size(2, 2), COLOR_MODE_RGB), yuy2), "but need COLOR_MODE_YUV");
    // Each pair of pixels becomes Y, U, Y, V, with chroma averaged and rounded down: 200 and 203
    // give 201. Two values of 255 must average to 255, so their sum must not wrap at a byte. The
    // refused calls above must have left this array in place.
    EXPECT_EQ(bytesOf(yuy2, 8), (Bytes{10, 100, 20, 201, 1, 255, 2, 0}));
}

}  // namespace
}  // namespace ZR
