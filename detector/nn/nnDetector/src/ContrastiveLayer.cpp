#include "ContrastiveLayer.h"

#include <cmath>

#include "SourceText.h"

void ContrastiveLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 2);
    const Blob& bottom0 = bottomBlob(0);
    const Blob& bottom1 = bottomBlob(1);
    ZR_ASSERT_EQ(bottom0.num(), bottom1.num());
    const int n = bottom0.num();
    ZR_ASSERT_GE(bottom0.size(), n);
    ZR_ASSERT_GE(bottom1.size(), n);

    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const double difference = bottom0.data()[i] - bottom1.data()[i];
        sum = static_cast<float>(sum + difference * difference);
    }
    top_.init(1, 1, 1, 1);
    *top_.data() = std::sqrt(sum / static_cast<float>(n));
}

void ContrastiveLayer::serialize(ZR::ArchiveO&) const {}

void ContrastiveLayer::serialize(ZR::ArchiveI&) {}

void ContrastiveLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName, type());
    source.construct(source.quotedName());
    source.finish();
}

bool ContrastiveLayer::compare(const BaseLayer& other) const {
    return name() == other.name();
}
