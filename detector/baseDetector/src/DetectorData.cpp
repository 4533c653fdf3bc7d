#include "DetectorData.h"

#include <utility>

#include "ZR_Assert.h"
#include "ZR_ColorSpaceConversion.h"
#include "ZR_IntegralImage.h"
#include "ZR_Matrix.h"
#include "ZR_RotateAndZoom.h"

namespace {

constexpr int DEFAULT_NUM_LAYERS = 20;

/// Turns `location` along with the image it lies in.
void turnWithImage(ZR::ObjectLocation& location, ZR::Size imageSize, int quarterTurns) {
    const ZR::Matrix rotation = ZR::rotationMatrix2d(quarterTurns * (ZR::PI / 2));
    const ZR::PointF offset = rotation * ZR::Matrix(location.center - ZR::middlePixel(imageSize));
    if (quarterTurns % 2 != 0) {
        std::swap(imageSize.width, imageSize.height);
        std::swap(location.size.width, location.size.height);
    }
    location.center = offset + ZR::middlePixel(imageSize);
}

}  // namespace

DetectorData::DetectorData() {
    setPyramidParameters(1.0f, DEFAULT_NUM_LAYERS);
}

void DetectorData::setPyramidParameters(float startZoom, int numLayers) {
    // The pyramid would take a negative count for a huge one.
    ZR_ASSERT_GE(numLayers, 0);
    rmctPyramid.init(numLayers, startZoom, ZOOM_STEP);
}

void DetectorData::computeBase(const ZR::Image& image) {
    ZR_CHECK_PIXELS(image);
    if (mono.isCreated()) {
        prevMono = mono;
    }
    if (image.colorMode() == ZR::COLOR_MODE_MONO) {
        mono = image;
    } else if (image.colorMode() == ZR::COLOR_MODE_BGR) {
        bgr.createRef(image);
        ZR::toMono(bgr, mono);
    } else {
        ZR_ASSERT(0, "unsupported color mode: " << image.colorMode());
    }
    if (!prevMono.isCreated()) {
        prevMono = mono;
    }
}

void DetectorData::compute(const ZR::Rect& rect) {
    if (rect.isEmpty()) {
        integral.reset();
        rmctPyramid.freeMemory();
        return;
    }
    ZR::computeIntegral(mono, integral, rect);
    rmctPyramid.setMono(mono);
    rmctPyramid.compute(rect);
}

void DetectorData::compute(const ZR::Image& image, const ZR::Rect& rect) {
    ZR_ASSERT_CONTAINS(image.rect(), rect);
    computeBase(image);
    compute(rect);
}

ZR::Image& DetectorData::getImage(ZR::ColorMode colorMode) {
    switch (colorMode) {
        case ZR::COLOR_MODE_MONO:
            return mono;
        case ZR::COLOR_MODE_BGR:
            return bgr;
        case ZR::COLOR_MODE_RGB:
            ZR::toRgb(bgr, rgb);
            return rgb;
        default:
            ZR_ASSERT(0, "unsupported color mode: " << colorMode);
    }
}

ZR::LocationState DetectorData::getInputLocationState(const ZR::LocationState& location) const {
    ZR_ASSERT_EQ(preprocessingAngle % 90, 0);
    ZR::LocationState input = location;
    if (preprocessingFlip) {
        input.center.x = mono.width() - input.center.x;
        input.side = input.side == ZR::Side::RIGHT ? ZR::Side::LEFT : ZR::Side::RIGHT;
    }
    const int quarterTurns = preprocessingAngle / 90 + 4;
    if (quarterTurns != 0) {
        turnWithImage(input, mono.size(), quarterTurns);
    }
    const float zoom = static_cast<float>(preprocessingZoom);
    input.center = input.center * zoom;
    input.size = {input.size.width * zoom, input.size.height * zoom};
    return input;
}

void DetectorData::reset() {
    spareValue = 0;
    bgr.reset();
    mono.reset();
    prevMono.reset();
    integral.reset();
    rmctPyramid.freeMemory();
}

void DetectorData::save(const std::string& directory, const std::string& extension) const {
    integral.save(directory + "/integral" + extension);
    rmctPyramid.save(directory + "/rmctPyramid", extension);
}
