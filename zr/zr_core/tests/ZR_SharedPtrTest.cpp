/*
 * Checks ownership in SharedPtr and SharedArray by counting live Node objects and allocations. The
 * tests copy, reassign, release and wrap pointers, then compare Node::alive with the number of
 * objects that should remain.
 */
#include "ZR_SharedPtr.h"

#include <gtest/gtest.h>

#include <thread>

#include "TestAllocations.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

struct Node {
    Node() { ++alive; }
    ~Node() { --alive; }

    // Shared by all tests here, which expect absolute counts, so each test must leave it at 0.
    static inline int alive = 0;
    SharedPtr<Node> child;
};

TEST(SharedPtr, TheLastOwnerFrees) {
    SharedPtr<Node> first = new Node;
    SharedPtr<Node> second = first;
    const SharedArray<Node> array(new Node[3]);
    // Both sides already own the same object, which has to survive the assignment.
    first = second;
    first = SharedPtr<Node>();
    EXPECT_TRUE(!first);
    EXPECT_EQ(Node::alive, 4);
    second = new Node;
    EXPECT_EQ(Node::alive, 4);
    second.release();
    EXPECT_EQ(Node::alive, 3);
}

TEST(SharedPtr, CanBeAssignedFromInsideItsOwnObject) {
    SharedPtr<Node> node = new Node;
    node->child = new Node;
    const Node* const child = node->child.get();
    // The right side lives inside the object that this assignment frees, so its target must be
    // secured before the parent goes.
    node = node->child;
    EXPECT_EQ(node.get(), child);
    EXPECT_EQ(Node::alive, 1);
}

TEST(SharedPtr, WrappingAllocatesAndFreesNothing) {
    Node node;
    // With false the pointer does not own the stack object; deleting it on reassignment would be
    // an error.
    EXPECT_EQ(Testing::countAllocations([&] { node.child = SharedPtr<Node>(&node, false); }), 0u);
    EXPECT_EQ(Testing::countAllocations([&] { node.child = new Node; }), 2u);
    EXPECT_EQ(Node::alive, 2);
}

TEST(SharedPtr, CountsExactlyAcrossThreads) {
    SharedPtr<Node> node = new Node;
    const auto copyOften = [&] {
        for (int i = 0; i < 100000; ++i) {
            // Each copy adds and drops one share; a lost update would free the node early or
            // never.
            const SharedPtr<Node> copy = node;
        }
    };
    std::thread other(copyOften);
    copyOften();
    other.join();
    EXPECT_EQ(Node::alive, 1);
    node.release();
    EXPECT_EQ(Node::alive, 0);
}

TEST(SharedPtr, PrintsItsObject) {
    EXPECT_EQ(toStr(SharedPtr<int>(new int(7))), "SharedPtr(7)");
    EXPECT_EQ(toStr(SharedPtr<int>(nullptr)), "SharedPtr(NULL)");
}

}  // namespace
}  // namespace ZR
