#include "FlattenLayer.h"

void FlattenLayer::forward() {
    ZR_ASSERT_EQ(bottomLayers_.size(), 1);
    const Blob& bottom = bottomBlob();
    if (!channelsLast_) {
        top_.init(bottom.num(), bottom.volume(), 1, 1, bottom);
        return;
    }

    top_.init(bottom.num(), bottom.volume(), 1, 1);
    float* next = top_.data();
    for (int n = 0; n < bottom.num(); ++n) {
        for (int position = 0; position < bottom.area(); ++position) {
            for (int c = 0; c < bottom.channels(); ++c) {
                *next++ = bottom.data(n, c, 0, 0)[position];
            }
        }
    }
}
