/*
 * Runs the image transforms on small hand-written grids and on random images and compares the
 * resulting bytes. Turns, flips, splits and merges are held against literal results, while both
 * forms of `transposeMatrixNxM` are held against `transpose`, so the second test leans on the
 * first. Misuse, such as an empty source or a target that shares memory with its source, must end
 * in an assertion.
 */
#include "ZR_ImageTransform.h"

#include "TestImages.h"
#include "TestLog.h"

namespace ZR {
namespace {

using namespace Testing;

TEST(ImageTransform, FlipsAndTurnsWholePixels) {
    const auto depths = [](int width, const std::vector<uint16_t>& values) {
        return makeImage(Size(width, 6 / width), COLOR_MODE_DEPTH, values);
    };
    // The value 600 takes both bytes of a depth pixel, so a transform that moved or cut single
    // bytes would show.
    const GuardedImage source(depths(3, {1, 2, 3, 4, 5, 600}), 1);
    // A positive quarter turn is counterclockwise: the right column 3, 600 becomes the top row.
    // Counts wrap at 4 in both directions: -401 = -100 * 4 - 1 is one clockwise turn.
    const std::pair<int, Image> turns[] = {{4, source},
                                           {1, depths(2, {3, 600, 2, 5, 1, 4})},
                                           {-2, depths(3, {600, 5, 4, 3, 2, 1})},
                                           {-401, depths(2, {4, 1, 5, 2, 600, 3})}};
    Image target;
    for (const auto& [quarterTurns, expected] : turns) {
        rotatePi4(source, target, quarterTurns);
        EXPECT_SAME_BYTES(target, expected);
    }
    transpose(source, target);
    EXPECT_SAME_BYTES(target, depths(2, {1, 4, 2, 5, 3, 600}));
    flipTopBottom(source, target);
    EXPECT_SAME_BYTES(target, depths(3, {4, 5, 600, 1, 2, 3}));
    flipLeftRight(source, target);
    EXPECT_SAME_BYTES(target, depths(3, {3, 2, 1, 600, 5, 4}));
    EXPECT_ASSERTION(flipLeftRight(Image(), target), "image is not created");
}

TEST(ImageTransform, BlockTransposesMatchThePlainOne) {
    // Only 16 by 16 divides evenly by 16; 17 by 33 leaves one over on either side, and 5 by 20 is
    // narrower than 16.
    for (const auto& [w, h] : {std::pair(5, 20), {16, 16}, {17, 33}, {40, 15}, {47, 50}}) {
        Image expected;
        GuardedImage mono(randomImage(Size(w, h), COLOR_MODE_MONO));
        GuardedImage monoTarget(Image(Size(h, w), COLOR_MODE_MONO));
        transposeMatrixNxM(mono.data(), monoTarget.data(), w, h);
        transpose(mono, expected);
        EXPECT_SAME_BYTES(monoTarget, expected);

        GuardedImage colour(randomImage(Size(w, h), COLOR_MODE_RGB), 1);
        GuardedImage colourTarget(Size(h, w), COLOR_MODE_RGB);
        transposeMatrixNxM(colour.row<__RGB>(0), colourTarget.row<__RGB>(0), w, h, colour.pitch(),
                           colourTarget.pitch());
        transpose(colour, expected);
        EXPECT_SAME_BYTES(colourTarget, expected);
    }
}

TEST(ImageTransform, SplitsAndMergesChannels) {
    Image merged;
    // A depth pixel counts as two one-byte channels, so (1, 2) joins 5 and (3, 4) joins 6.
    mergeChannels({makeImage(Size(2, 1), COLOR_MODE_DEPTH, {1, 2, 3, 4}), monoImage(2, {5, 6})},
                  merged);
    EXPECT_SAME_BYTES(merged, makeImage(Size(2, 1), COLOR_MODE_BGR, {1, 2, 5, 3, 4, 6}));
    // Five entries at first, to show that the split cuts the list to the three channels of its
    // source.
    std::vector<Image> channels(5);
    splitChannels(merged, channels);
    EXPECT_EQ(channels,
              (std::vector{monoImage(2, {1, 3}), monoImage(2, {2, 4}), monoImage(2, {5, 6})}));

    EXPECT_ASSERTION(splitChannels(monoImage(1, {1}), channels), "not enougth channels: 1");
    EXPECT_ASSERTION(mergeChannels(channels, merged, COLOR_MODE_RGBA), "3 != 4");
    EXPECT_ASSERTION(mergeChannels({merged, merged}, merged), "Wrong number of channels: 6");
    // Making room for the channels would free the source; making a channel anew would free the
    // memory that a reference refers to.
    std::vector<Image> alone{merged};
    EXPECT_ASSERTION(splitChannels(alone[0], alone), "cannot work in place");
    std::vector<Image> wide{makeImage(Size(3, 2), COLOR_MODE_MONO, {1, 2, 3, 4, 5, 6})};
    Image reference;
    reference.createRef(wide[0].data(), Size(1, 1), COLOR_MODE_BGR);
    EXPECT_ASSERTION(splitChannels(reference, wide), "cannot work in place");
    Image target = makeImage(Size(2, 1), COLOR_MODE_DEPTH, {1, 2, 3, 4});
    std::vector<Image> parts{Image(), monoImage(2, {5, 6})};
    // This part is a view of the first two bytes of `target`, which the merge would overwrite
    // while still reading them.
    parts[0].createRef(target.data(), Size(2, 1), COLOR_MODE_MONO);
    EXPECT_ASSERTION(mergeChannels(parts, target), "cannot work in place");
}

}  // namespace
}  // namespace ZR
