#include "ClassifierProperties.h"

#include "WindowGeometry.h"
#include "ZR_Utils.h"

namespace {

constexpr int QUARTER_TURN = 90;
constexpr int FULL_TURN = 360;

int normalized(int angle) {
    ZR::normalizeAngle(angle);
    return angle;
}

}  // namespace

void ClassifierProperties::setMonoSize(const ZR::Size& monoSize) {
    monoSize_ = monoSize;
    if (objectRect_.area() == 0) {
        baseSize_ = monoSize;
        setObjectCenter({monoSize.width / 2, monoSize.height / 2});
    }
}

void ClassifierProperties::setObjectCenter(const ZR::Point& center) {
    ZR_ASSERT(baseSize_.area(), "set baseSize firts");
    // Wraps at the limits of int, as the rectangle does.
    const ZR::Point corner = center - ZR::Point(baseSize_.width / 2, baseSize_.height / 2);
    objectRect_ = ZR::Rect(baseSize_).shifted(corner.x, corner.y);
    objectCenter_ = center;
}

void ClassifierProperties::setAngle(int angle) {
    angle_ = normalized(angle);
}

void ClassifierProperties::setSymmetry(bool symmetric) {
    if (symmetric) {
        side_ = ZR::Side::BOTH;
    }
}

void ClassifierProperties::flip() {
    if (side_ != ZR::Side::BOTH) {
        side_ = static_cast<ZR::Side::Value>(side_ ^ ZR::Side::BOTH);
    }
    objectCenter_ = flipPointOnSize(objectCenter_, monoSize_);
    objectRect_ = flipRectOnSize(objectRect_, monoSize_);
    angle_ = normalized(-angle_);
}

void ClassifierProperties::rotate() {
    objectCenter_ = rotatePointOnSize(objectCenter_, monoSize_);
    objectRect_ = rotateRectOnSize(objectRect_, monoSize_);
    std::swap(monoSize_.width, monoSize_.height);
    angle_ = normalized(angle_ + QUARTER_TURN);
}

void ClassifierProperties::resize(float zoom) {
    const bool isPlaced = objectRect_.area() != 0;
    setMonoSize({zoomed(monoSize_.width, zoom), zoomed(monoSize_.height, zoom)});
    if (isPlaced) {
        objectCenter_ = {zoomed(objectCenter_.x, zoom), zoomed(objectCenter_.y, zoom)};
        objectRect_ = zoomed(objectRect_, zoom);
    }
}

bool ClassifierProperties::in(const ZR::DetectRegion& region, float zoom) const {
    const auto hasRoom = [&](int available, int base) {
        return static_cast<float>(available) > static_cast<float>(base) * zoom;
    };
    return hasRoom(region.rect.width(), baseSize_.width) &&
           hasRoom(region.rect.height(), baseSize_.height) && region.zoomRange.contains(zoom) &&
           inAngleSide(*this, region);
}

ClassifierProperties::Transformation ClassifierProperties::transformCost(
    const ClassifierProperties& target) const {
    Transformation result;
    if (name_ != target.name_) {
        return result;
    }
    const auto turnFrom = [&](int angle) { return target.angle_ + FULL_TURN - angle; };
    const bool turningIsEnough = turnFrom(angle_) % QUARTER_TURN == 0;
    result.flip = !(side_ & target.side_) || (side_ == ZR::Side::BOTH && !turningIsEnough);

    const int turn = turnFrom(result.flip ? normalized(-angle_) : angle_);
    if (turn % QUARTER_TURN == 0) {
        result.rotations = turn % FULL_TURN / QUARTER_TURN;
        result.possible = result.flip || result.rotations != 0;
    }
    return result;
}

bool ClassifierProperties::operator==(const ClassifierProperties& other) const {
    return name_ == other.name_ && angle_ == other.angle_ && side_ == other.side_ &&
           monoSize_ == other.monoSize_ && objectRect_ == other.objectRect_;
}

bool inAngleSide(const ClassifierProperties& properties, const ZR::DetectRegion& region) {
    return region.angleRange.contains(properties.getAngle()) &&
           (properties.getSide() & region.side);
}
