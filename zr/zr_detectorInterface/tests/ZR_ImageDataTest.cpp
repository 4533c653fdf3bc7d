/*
 * Tests the node graph and the lazy image on top of it. Most tests use a node that counts its
 * resets and updates and notes the rectangles it is asked to compute, so that they can check how
 * often work is done and not just its result. The others give plain ImageData nodes a frame and
 * look at the pixels, the printed text and the log.
 */
#include "ZR_ImageData.h"

#include <sstream>

#include "TestImages.h"
#include "TestLog.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

using namespace Testing;

struct CountingNode : ImageData {
    CountingNode() : ImageData(Size(10, 8), COLOR_MODE_MONO) {}

    void reset() override {
        ImageData::reset();
        ++resets;
    }
    void update() override { ++updates; }
    void compute(const Rect& rect) override { computed.push_back(rect); }

    int resets = 0;
    int updates = 0;
    std::vector<Rect> computed;
};

TEST(BaseData, UpdatesASharedChildOnceAndResetsItOnEachPath) {
    const SharedPtr<CountingNode> top(new CountingNode), left(new CountingNode),
        right(new CountingNode);
    CountingNode bottom;
    left->addParent(top);
    right->addParent(top);
    bottom.addParent(left);
    bottom.addParent(right);

    top->updateRecursive();
    // Does nothing, as top is already computed and the walk stops there.
    top->updateRecursive();
    EXPECT_EQ(bottom.updates, 1);
    top->resetRecursive();
    // Once through left and once through right.
    EXPECT_EQ(bottom.resets, 2);
    top->updateRecursive();
    EXPECT_EQ(bottom.updates, 2);
}

TEST(BaseData, RefusesAParentThatWouldCloseACircle) {
    const SharedPtr<CountingNode> top(new CountingNode), left(new CountingNode),
        right(new CountingNode), bottom(new CountingNode);
    left->addParent(top);
    right->addParent(top);
    bottom->addParent(left);
    bottom->addParent(right);
    // Covers a node above, one in between and the node itself.
    for (CountingNode* child : {top.get(), left.get(), bottom.get()}) {
        EXPECT_ASSERTION(child->addParent(bottom), "it cannot be its parent");
    }
    EXPECT_ASSERTION(top->addParent(left), "it cannot be its parent");
    right->addParent(left);  // Beside, not above.

    top->resetRecursive();
    top->updateRecursive();
    EXPECT_EQ(bottom->updates, 1);
}

TEST(BaseData, ChildKeepsItsParentAliveAndLeavesItWhenItDies) {
    SharedPtr<CountingNode> parent(new CountingNode);
    {
        CountingNode child;
        child.addParent(parent);
        EXPECT_FALSE(parent->isLeafNode());
    }
    EXPECT_TRUE(parent->isLeafNode());

    CountingNode child;
    child.addParent(parent);
    // The child's reference keeps the parent alive after the release below, so this stays valid.
    CountingNode& released = *parent;
    parent.release();
    // Fills the last rectangle, which is part of the printed text. Were the node reset before its
    // edge is written, the text would differ from `edge`.
    released.get();
    const std::string edge = '"' + toStr(released) + "\" -> \"" + toStr(child) + "\"\n";
    std::ostringstream edges;
    released.resetRecursive(edges);
    EXPECT_EQ(edges.str(), edge);
    EXPECT_EQ(released.resets + child.resets, 2);
}

TEST(ImageData, ComputesOnlyWhatTheLastRectangleDoesNotCover) {
    CountingNode node;
    // The first is clipped to (2, 2, 10, 6) and covers the second; the third lies outside. The
    // fourth, clipped to (0, 0, 4, 4), replaces the first, so the last has to be computed again.
    for (const Rect& rect : {Rect(2, 2, 50, 6), Rect(3, 3, 5, 5), Rect(20, 20, 30, 30),
                             Rect(-1, 0, 4, 4), Rect(3, 3, 5, 5)}) {
        node.get(rect);
    }
    node.reset();
    node.get(Rect(3, 3, 5, 5));
    EXPECT_EQ(node.computed,
              (std::vector<Rect>{{2, 2, 10, 6}, {0, 0, 4, 4}, {3, 3, 5, 5}, {3, 3, 5, 5}}));
}

TEST(ImageData, SourceViewsItsFrameAndCannotCompute) {
    const Image integral(Size(5, 4), COLOR_MODE_INTEGRAL);
    ImageData node(Size(2, 2), COLOR_MODE_MONO);
    EXPECT_ASSERTION(node.get(), "ImageData is not set");

    node.set(integral);
    EXPECT_EQ(node.get().data(), integral.data());
    const std::string address = toStr<void*>(&node);
    EXPECT_EQ(toStr(node), address + ": ImageData at " + address +
                               "(Size(4, 3), COLOR_MODE_INTEGRAL, Rect(0, 0, 5, 4))");
}

TEST(ImageData, CutsRectanglesThatLeaveTheImage) {
    ImageData node;
    node.set(makeImage({2, 2}, COLOR_MODE_MONO, {1, 2, 3, 4}));
    Image patch;
    // Columns -1 to 1 of rows 1 and 2: what lies outside repeats the nearest pixel, so both rows
    // read 3, 3, 4.
    node.get(Rect(-1, 1, 2, 3), patch);
    EXPECT_SAME_BYTES(patch, makeImage({3, 2}, COLOR_MODE_MONO, {3, 3, 4, 3, 3, 4}));

    const LogCapture log;
    // Starts at column 2, just past the last one, so nothing overlaps.
    node.get(Rect(2, 0, 5, 2), patch);
    EXPECT_SAME_BYTES(patch, uniformImage({3, 2}, COLOR_MODE_MONO, 0));
    EXPECT_CONTAINS(log.text(), "Rect fully outside of image Rect(2, 0, 5, 2)");
}

}  // namespace
}  // namespace ZR
