#include "EltwiseLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "BlobLimits.h"
#include "LayerFields.h"
#include "SourceText.h"
#include "ZR_Math.h"

namespace {

constexpr const char* OPERATION_NAMES[] = {"PRODUCT", "SUM", "MAX"};

/// Takes a coefficient within rounding of 1 as exactly 1.
float snapToUnit(float coeff) {
    return std::isfinite(coeff) && ZR::equal(coeff, 1) ? 1 : coeff;
}

}  // namespace

void EltwiseLayer::forward() {
    ZR_ASSERT_GE(bottomLayers_.size(), 2);
    top_ = bottomBlob(0);
    checkOutput(*this, {top_.num(), top_.channels(), top_.height(), top_.width()},
                getNumBottomLayers());
    if (operation_ == Operation::PRODUCT) {
        computeProduct();
    } else if (operation_ == Operation::SUM) {
        computeSum();
    } else {
        computeMax();
    }
}

template <typename Combine>
void EltwiseLayer::combineWith(int i, Combine operation) {
    const Blob& bottom = bottomBlob(i);
    ZR_ASSERT_AS(top_.hasShapeOf(bottom), "(top_.shape()) == (bottomLayers_[i]->getBlob().shape())",
                 top_.shape() << " != " << bottom.shape() << "\n");
    std::transform(top_.begin(), top_.end(), bottom.begin(), top_.begin(), operation);
}

void EltwiseLayer::computeProduct() {
    for (int i = 1; i < getNumBottomLayers(); ++i) {
        combineWith(i, std::multiplies<float>());
    }
}

void EltwiseLayer::computeSum() {
    if (coeffs_.empty()) {
        coeffs_.assign(bottomLayers_.size(), 1.0f);
    }
    ZR_ASSERT_EQ(coeffs_.size(), bottomLayers_.size());
    const float first = snapToUnit(coeffs_[0]);
    if (first != 1) {
        std::for_each(top_.begin(), top_.end(), [=](float& value) { value *= first; });
    }
    for (int i = 1; i < getNumBottomLayers(); ++i) {
        const float coeff = snapToUnit(coeffs_[i]);
        combineWith(i, [=](float sum, float value) { return sum + coeff * value; });
    }
}

void EltwiseLayer::computeMax() {
    for (int i = 1; i < getNumBottomLayers(); ++i) {
        combineWith(i, [](float best, float value) { return best > value ? best : value; });
    }
}

void EltwiseLayer::serialize(ZR::ArchiveO& archive) const {
    writeRecord(archive, operation_, coeffs_);
}

void EltwiseLayer::serialize(ZR::ArchiveI& archive) {
    readRecord(archive, operation_, coeffs_);
}

void EltwiseLayer::saveToCpp(std::ostream& out, const std::string& fixedName) const {
    LayerSource source(out, *this, fixedName);
    source.addStatement("std::vector<float> coeffs");
    for (const float coeff : coeffs_) {
        source.call("coeffs", "push_back", coeff);
    }
    const bool isKnown = operation_ >= Operation::PRODUCT && operation_ <= Operation::MAX;
    const std::string operation = OPERATION_NAMES[isKnown ? operation_ : Operation::MAX];
    source.construct(source.quotedName(), "EltwiseLayer::Operation::" + operation, "coeffs");
    source.finish();
}

bool EltwiseLayer::compare(const BaseLayer& other) const {
    return sameFields(*this, other, &EltwiseLayer::name_, &EltwiseLayer::operation_,
                      &EltwiseLayer::coeffs_);
}
