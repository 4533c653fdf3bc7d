#include "SubtractLayer.h"

#include <algorithm>
#include <functional>

#include "LayerFields.h"
#include "SourceText.h"

void SubtractLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    top_.init(bottom.num(), bottom.channels(), bottom.height(), bottom.width());
    ZR_ASSERT_EQ(bottom.num(), 1);
    ZR_ASSERT_EQ(bottom.channels(), meanImage_.channels());
    ZR_ASSERT_EQ(bottom.height(), meanImage_.height());
    ZR_ASSERT_EQ(bottom.width(), meanImage_.width());
    ZR_ASSERT_EQ(meanImage_.num(), 1);
    std::transform(bottom.begin(), bottom.end(), meanImage_.begin(), top_.begin(),
                   std::minus<float>());
}

// The record repeats the name, and that copy is the one that counts.
void SubtractLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, name_, meanImage_);
}

void SubtractLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, name_, meanImage_);
}

void SubtractLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.construct(source.quotedName(), source.addBlob(meanImage_, "_meanImage"));
    source.finish();
}

bool SubtractLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &SubtractLayer::name_, &SubtractLayer::meanImage_);
}
