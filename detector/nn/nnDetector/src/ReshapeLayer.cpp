#include "ReshapeLayer.h"

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_Utils.h"

void ReshapeLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    ZR_ASSERT(!size_.isEmpty(), "cannot reshape to " << size_);
    checkOutput(*this, {bottom.num(), 1, size_.height, size_.width});
    ZR_ASSERT_EQ(bottom.channels() * bottom.height() * bottom.width() % size_.area(), 0);
    top_.init(bottom.num(), bottom.volume() / size_.area(), size_.height, size_.width, bottom);
}

void ReshapeLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, size_);
}

void ReshapeLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, size_);
}

void ReshapeLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.construct(source.quotedName() + " ,ZR::" + ZR::toStr(size_));
    source.finish();
}

bool ReshapeLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &ReshapeLayer::size_);
}
