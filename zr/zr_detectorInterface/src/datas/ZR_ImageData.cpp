/*
 * Holds an image and computes its pixels on demand. A request is clipped to the image and reaches
 * compute() only if lastRect_, the part known to be valid, does not cover it. A reset empties
 * lastRect_, while set() marks a whole given frame as valid.
 */
#include "ZR_ImageData.h"

#include "ZR_Draw.h"
#include "ZR_ImageTransform.h"
#include "ZR_Utils.h"

namespace ZR {

ImageData::ImageData(const Size& size, ColorMode colorMode) : image_(size, colorMode) {}

void ImageData::set(const Image& image) {
    const bool differs = image.size() != image_.size() || image.colorMode() != image_.colorMode();
    if (image_.isCreated() && differs) {
        ZR_LOG_INFO("Setting image with different size "
                    << image.size() << " prev size " << image_.size() << " or colorMode "
                    << image.colorMode() << " was " << image_.colorMode());
    }
    image_.createRef(image);
    // All pixels are given, so get() has no reason to call compute() until the next reset.
    lastRect_ = image_.rect();
}

Image& ImageData::get(const Rect& rect) {
    checkImage();
    const Rect clipped = rect.intersection(this->rect());
    if (!clipped.isEmpty() && !lastRect_.contains(clipped)) {
        compute(clipped);
        // Replaces the old rectangle instead of growing it: going back to an earlier part computes
        // that part again.
        lastRect_ = clipped;
    }
    return image_;
}

Image& ImageData::get() {
    return get(rect());
}

void ImageData::get(const Rect& rect, Image& target) {
    checkImage();
    if (rect.intersection(this->rect()).isEmpty()) {
        ZR_LOG_WARNING("Rect fully outside of image " << rect);
        target.create(rect.size(), colorMode());
        zero(target);
    } else {
        copyImageBorder(get(rect), target, rect);
    }
}

Size ImageData::size() const {
    // An integral image has one row and column more than the image it sums: 5 x 4 stands for 4 x
    // 3.
    const int extra = colorMode() == COLOR_MODE_INTEGRAL ? 1 : 0;
    return {image_.width() - extra, image_.height() - extra};
}

void ImageData::print(std::ostream& out) const {
    out << static_cast<const void*>(this) << ": " << name() << "(" << size() << ", " << colorMode()
        << ", " << lastRect_ << ")";
}

std::string ImageData::name() const {
    return "ImageData at " + toStr(static_cast<const void*>(this));
}

void ImageData::reset() {
    lastRect_ = Rect();
}

void ImageData::update() {
    updatedSize_ = image_.size();
    updatedColorMode_ = image_.colorMode();
}

void ImageData::compute(const Rect&) {
    ZR_ASSERT(0, *this << ". ImageData is not set, or void compute(const ZR::Rect&) is not "
                          "overloaded");
}

}  // namespace ZR
