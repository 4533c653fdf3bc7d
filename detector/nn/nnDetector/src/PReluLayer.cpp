#include "PReluLayer.h"

#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_VectorKernels.h"

void PReluLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    top_ = bottomBlob();
    ZR_ASSERT_EQ(top_.num(), 1);
    ZR_ASSERT_EQ(top_.channels(), slope_.num());
    ZR_ASSERT_GE(slope_.size(), top_.channels());
    for (int c = 0; c < top_.channels(); ++c) {
        ZR::PReluLrForwardFoOneCh(top_.data(0, c, 0, 0), top_.area(), slope_.data()[c]);
    }
}

void PReluLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, slope_);
}

void PReluLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, slope_);
}

void PReluLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.construct(source.quotedName(), source.addBlob(slope_, "_slope"));
    source.finish();
}

bool PReluLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &PReluLayer::slope_);
}
