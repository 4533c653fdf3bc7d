#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "ZR_Assert.h"
#include "ZR_SharedPtr.h"

namespace ZR {

/// A node of the graph that derives a frame's data from its sources. A child keeps its parents
/// alive. Each frame: `resetRecursive` on the sources, give them the frame, `updateRecursive`.
class BaseData {
public:
    BaseData() = default;
    virtual ~BaseData();
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    virtual void print(std::ostream& out) const = 0;
    virtual std::string name() const { return ""; }
    virtual std::string arguments() const { return ""; }
    /// Forgets the frame.
    virtual void reset() {}
    /// Adapts to the new frame of the parents.
    virtual void update() {}

    /// Asserts on a parent that is this node or lies below it: the walks would never end, and the
    /// nodes of the circle would keep each other alive.
    template <typename Parent>
    void addParent(const SharedPtr<Parent>& parent) {
        ZR_ASSERT_NOT_NULL(parent);
        ZR_ASSERT(!reaches(parent.get()),
                  *parent << " lies below " << *this << ": it cannot be its parent");
        parents_.emplace_back(parent);
        parents_.back()->children_.insert(this);
    }

    bool isLeafNode() const { return children_.empty(); }

    /// Resets this node and then those below it, each once for every path that leads to it.
    void resetRecursive();
    /// Resets the children first, and writes the edges to them in the dot language.
    void resetRecursive(std::ostream& out);
    /// Updates this node and those below it, each once between two resets.
    void updateRecursive();

protected:
    std::vector<SharedPtr<BaseData>> parents_;

private:
    /// Whether `node` is this node or one below it.
    bool reaches(const BaseData* node) const;

    std::set<BaseData*> children_;
    bool computed_ = false;
};

std::ostream& operator<<(std::ostream& out, const BaseData& data);

}  // namespace ZR
