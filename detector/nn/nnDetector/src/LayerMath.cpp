#include "LayerMath.h"

#include <algorithm>
#include <cmath>

#include "ZR_VectorKernels.h"

void multiplyItems(const Blob& input, const Blob& weights, const Blob& bias, int length,
                   Blob& output) {
    for (int n = 0; n < output.num(); ++n) {
        const float* item = input.data(n, 0, 0, 0);
        for (int k = 0; k < output.channels(); ++k) {
            const float* row = weights.data() + k * length;
            *output.data(n, k, 0, 0) = ZR::dotProduct(item, row, length, bias.data()[k]);
        }
    }
}

float softmaxProbability(const float* scores, size_t count, size_t index) {
    const float highest = *std::max_element(scores, scores + count);
    float sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += std::exp(scores[i] - highest);
    }
    return std::exp(scores[index] - highest) / sum;
}
