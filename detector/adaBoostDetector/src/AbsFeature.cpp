#include "AbsFeature.h"

#include "ZR_IntegralImage.h"

AbsFeature::AbsFeature(const WeakClassifierHaar& haar, int threshold) : rect_(haar.allRect) {
    const ZR::schar* const votes = haar.votes();
    int first = 0;
    while (first < WeakClassifierHaar::TABLE_SIZE && votes[first] < threshold) {
        ++first;
    }
    int last = WeakClassifierHaar::TABLE_SIZE - 1;
    while (last > 0 && votes[last] < threshold) {
        --last;
    }

    const int64_t sumPerIndex = 2 * int64_t{rect_.width()} * rect_.height();
    const auto lowestSum = [&](int index) {
        return sumPerIndex * (index - WeakClassifierHaar::ZERO_INDEX);
    };
    low_ = ZR::saturateCast<int32_t>(lowestSum(first));
    high_ = ZR::saturateCast<int32_t>(lowestSum(last + 1) - 1);
}

void AbsFeature::setStripLength(int rowBytes) const {
    corners_ = BoxCorners(rect_, integralRowLength(rowBytes));
}

float ZR::integralMean(const Image& integral, const Rect& rect) {
    ZR_CHECK_COLOR_MODE(integral, COLOR_MODE_INTEGRAL);
    const Rect box = rect.intersection(integralSourceRect(integral));
    if (box.isEmpty()) {
        return 0;
    }
    const auto sum = static_cast<int32_t>(boxSum(integral, box));
    return static_cast<float>(sum) / static_cast<float>(box.area());
}
