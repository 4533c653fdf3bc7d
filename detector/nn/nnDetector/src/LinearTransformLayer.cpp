#include "LinearTransformLayer.h"

#include "LayerFields.h"
#include "SourceText.h"

void LinearTransformLayer::setTransform(const std::vector<float>& a, const std::vector<float>& b) {
    ZR_ASSERT_AS(a.size() == b.size(), "(a_.size()) == (b_.size())",
                 a.size() << " != " << b.size() << "\n");
    a_ = a;
    b_ = b;
}

void LinearTransformLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    top_ = bottomBlob();
    const int size = top_.size();
    ZR_ASSERT_EQ((int)a_.size(), size);
    ZR_ASSERT_EQ(a_.size(), b_.size());
    float* values = top_.data();
    for (int i = 0; i < size; ++i) {
        values[i] = b_[i] + a_[i] * values[i];
    }
}

void LinearTransformLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, a_, b_);
}

void LinearTransformLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, a_, b_);
    ZR_ASSERT_EQ(a_.size(), b_.size());
}

void LinearTransformLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    ZR_ASSERT_EQ(a_.size(), b_.size());
    source.addStatement("std::vector<float> a, b");
    for (size_t i = 0; i < a_.size(); ++i) {
        source.call("a", "push_back", a_[i]);
        source.call("b", "push_back", b_[i]);
    }
    source.construct(source.quotedName());
    source.call(source.variable(), "setTransform", "a", "b");
    source.finish();
}

bool LinearTransformLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &LinearTransformLayer::a_, &LinearTransformLayer::b_);
}
