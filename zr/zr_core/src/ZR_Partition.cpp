/*
 * Groups indices into classes with a forest of parent links, where a negative parent marks a root.
 * unite() joins by rank and flattens the paths it walked; label() comes last, because it
 * overwrites the ranks that unite() compares.
 */
#include "ZR_Partition.h"

#include <utility>

#include "ZR_Assert.h"

namespace ZR::detail {

DisjointSets::DisjointSets(size_t count) : nodes_(count, {-1, 0}) {}

void DisjointSets::unite(int i, int j) {
    int root = findRoot(i);
    int child = findRoot(j);
    if (root == child) {
        return;
    }
    // On a tie the root of `j` wins: unite(0, 1) on fresh nodes puts 0 under 1, whose rank becomes
    // 1.
    if (nodes_[root][RANK] <= nodes_[child][RANK]) {
        std::swap(root, child);
    }
    nodes_[child][PARENT] = root;
    if (nodes_[root][RANK] == nodes_[child][RANK]) {
        ++nodes_[root][RANK];
    }
    ZR_ASSERT_AS(nodes_[root][PARENT] < 0, "nodes[root][PARENT] < 0",
                 "Failed check: nodes[root][PARENT] < 0");
    compressPath(j, root);
    compressPath(i, root);
}

// Classes are numbered from 0 by their lowest index: four nodes with 1 and 3 united get 0, 1, 2,
// 1, and 3 is returned.
int DisjointSets::label(std::vector<int>& labels) {
    labels.resize(nodes_.size());
    int classCount = 0;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // A root that has its number keeps the complement in place of its rank.
        int& rank = nodes_[findRoot(static_cast<int>(i))][RANK];
        if (rank >= 0) {
            rank = ~classCount++;
        }
        labels[i] = ~rank;
    }
    return classCount;
}

int DisjointSets::findRoot(int i) const {
    while (nodes_[i][PARENT] >= 0) {
        i = nodes_[i][PARENT];
    }
    return i;
}

void DisjointSets::compressPath(int i, int root) {
    while (nodes_[i][PARENT] >= 0) {
        i = std::exchange(nodes_[i][PARENT], root);
    }
}

}  // namespace ZR::detail
