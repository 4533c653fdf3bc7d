#pragma once

#include <set>
#include <vector>

namespace ZR {

/// Whether `target` is `from` or lies below it in a graph of nodes, walked each node once: the
/// paths through a graph of diamonds multiply. `forEachChild(node, visit)` calls `visit` with each
/// child of `node`; null nodes are skipped, `from` included.
template <typename Node, typename ForEachChild>
bool reaches(const Node* from, const Node* target, ForEachChild forEachChild) {
    std::set<const Node*> seen;
    std::vector<const Node*> pending;
    const auto visit = [&](const Node* node) {
        if (node && seen.insert(node).second) {
            pending.push_back(node);
        }
    };
    visit(from);
    while (!pending.empty()) {
        const Node* const current = pending.back();
        pending.pop_back();
        if (current == target) {
            return true;
        }
        forEachChild(*current, visit);
    }
    return false;
}

}  // namespace ZR
