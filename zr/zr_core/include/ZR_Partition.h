#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace ZR {

namespace detail {

/// Disjoint sets of the numbers below a count, united by rank with path compression.
class DisjointSets {
public:
    explicit DisjointSets(size_t count);

    void unite(int i, int j);

    /// Numbers the sets in the order of their first members and returns their count. The last call.
    int label(std::vector<int>& labels);

private:
    enum Field { PARENT, RANK };

    int findRoot(int i) const;
    void compressPath(int i, int root);

    std::vector<std::array<int, 2>> nodes_;
};

}  // namespace detail

/// Splits `vec` into the classes that `isEquivalent(a, b, param)` connects, in either order and
/// through other elements too; declare that function beside `T`. Classes are numbered from 0 in the
/// order of their first elements. Returns their count.
template <typename T, typename P>
int partition(const std::vector<T>& vec, std::vector<int>& labels, const P& param) {
    const int count = static_cast<int>(vec.size());
    detail::DisjointSets sets(vec.size());
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (i != j && isEquivalent(vec[i], vec[j], param)) {
                sets.unite(i, j);
            }
        }
    }
    return sets.label(labels);
}

}  // namespace ZR
