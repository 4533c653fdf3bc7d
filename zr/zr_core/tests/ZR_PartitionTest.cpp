#include "ZR_Partition.h"

#include <gtest/gtest.h>

namespace ZR {
namespace {

struct Item {
    int position;
};

/// Holds in one order only.
bool isEquivalent(const Item& a, const Item& b, int step) {
    return b.position == a.position + step;
}

TEST(Partition, JoinsChainsAndNumbersClassesByTheirFirstElement) {
    const std::vector<Item> items = {{20}, {5}, {1}, {11}, {4}, {2}, {10}, {3}};
    std::vector<int> labels;
    EXPECT_EQ(partition(items, labels, 1), 3);
    EXPECT_EQ(labels, (std::vector<int>{0, 1, 1, 2, 1, 1, 2, 1}));

    EXPECT_EQ(partition(std::vector<Item>(), labels, 1), 0);
    EXPECT_TRUE(labels.empty());
}

}  // namespace
}  // namespace ZR
