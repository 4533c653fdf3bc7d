#include "ConcatLayer.h"

#include <algorithm>

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"

void ConcatLayer::forward() {
    ZR_ASSERT_GT(bottomLayers_.size(), 1);
    const Blob& bottom0 = bottomBlob(0);
    int64_t total = 0;
    for (int i = 0; i < getNumBottomLayers(); ++i) {
        const Blob& bottom = bottomBlob(i);
        ZR_ASSERT_EQ(bottom0.width(), bottom.width());
        ZR_ASSERT_EQ(bottom0.height(), bottom.height());
        if (alongChannels_) {
            ZR_ASSERT_EQ(bottom0.num(), bottom.num());
            total += bottom.channels();
        } else {
            ZR_ASSERT_EQ(bottom0.channels(), bottom.channels());
            total += bottom.num();
        }
    }

    if (alongChannels_) {
        ZR_ASSERT_EQ(bottom0.num(), 1);
        shapeOutput(*this, top_, {1, total, bottom0.height(), bottom0.width()});
    } else {
        shapeOutput(*this, top_, {total, bottom0.channels(), bottom0.height(), bottom0.width()});
    }
    float* next = top_.data();
    for (const auto& layer : bottomLayers_) {
        next = std::copy(layer->getBlob().begin(), layer->getBlob().end(), next);
    }
}

void ConcatLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, alongChannels_);
}

void ConcatLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, alongChannels_);
}

void ConcatLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.construct(source.quotedName(), alongChannels_);
    source.finish();
}

bool ConcatLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &ConcatLayer::alongChannels_);
}
