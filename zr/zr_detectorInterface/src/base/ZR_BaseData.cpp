/*
 * Keeps a graph of data nodes in step: a node drops or renews its own result and passes the call
 * on to its children. The walk down keeps no list of visited nodes; only computed_ stops an
 * update, so a node reached on two paths is reset twice but updated once.
 */
#include "ZR_BaseData.h"

#include <ostream>

#include "ZR_Reach.h"

namespace ZR {

BaseData::~BaseData() {
    for (const SharedPtr<BaseData>& parent : parents_) {
        // Children are held as plain pointers, so a dying node must take itself out.
        parent->children_.erase(this);
    }
}

bool BaseData::reaches(const BaseData* node) const {
    return ZR::reaches<BaseData>(this, node, [](const BaseData& current, const auto& visit) {
        for (const BaseData* child : current.children_) {
            visit(child);
        }
    });
}

void BaseData::resetRecursive() {
    computed_ = false;
    reset();
    for (BaseData* child : children_) {
        child->resetRecursive();
    }
}

void BaseData::resetRecursive(std::ostream& out) {
    computed_ = false;
    for (BaseData* child : children_) {
        out << '"' << *this << "\" -> \"" << *child << "\"\n";
        child->resetRecursive(out);
    }
    // Last, so that every edge names this node by the same text.
    reset();
}

void BaseData::updateRecursive() {
    if (computed_) {
        return;
    }
    update();
    computed_ = true;
    for (BaseData* child : children_) {
        child->updateRecursive();
    }
}

std::ostream& operator<<(std::ostream& out, const BaseData& data) {
    data.print(out);
    return out;
}

}  // namespace ZR
