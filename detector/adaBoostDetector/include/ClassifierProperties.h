#pragma once

#include <string>

#include "ZR_DetectRegion.h"

/// What a cascade detects, and where that object lies in its window.
class ClassifierProperties {
public:
    /// The side evidence of one detection: this much for a right hand, minus this for a left one.
    static constexpr int SIDE_SCORE = 100;

    /// A mirroring, if any, followed by quarter turns.
    struct Transformation {
        /// False for the identity too: there is nothing to make.
        bool possible = false;
        bool flip = false;
        int rotations = 0;
    };

    /// Sets the window size. An object that is not placed yet then fills the window.
    void setMonoSize(const ZR::Size& monoSize);
    /// The size that detections report. The object rectangle stays as it is.
    void setBaseSize(const ZR::Size& baseSize) { baseSize_ = baseSize; }
    /// Places the object, at its base size, around `center`; asserts that there is a base size.
    void setObjectCenter(const ZR::Point& center);
    /// In degrees, counter-clockwise on screen; any angle is kept as its turn in -180 to 179.
    void setAngle(int angle);
    void setName(const std::string& name) { name_ = name; }
    /// True makes the side BOTH; false changes nothing.
    void setSymmetry(bool symmetric);

    const ZR::Size& getMonoSize() const { return monoSize_; }
    const ZR::Rect& getObjectRect() const { return objectRect_; }
    const ZR::Size& getBaseSize() const { return baseSize_; }
    const ZR::Point& getObjectCenter() const { return objectCenter_; }
    const std::string& getName() const { return name_; }
    int getAngle() const { return angle_; }
    ZR::Side::Value getSide() const { return side_; }

    /// Mirrors left and right.
    void flip();
    /// Adds 90 degrees. The base size is measured along the object's own axes, so it stays.
    void rotate();
    /// Scales the window and the object's place in it, but not the base size of a placed object.
    void resize(float zoom);

    /// Whether a search of `region` can find the object at this zoom.
    bool in(const ZR::DetectRegion& region, float zoom) const;

    /// How to make a cascade for the angle and side of `target` from one with these properties.
    Transformation transformCost(const ClassifierProperties& target) const;

    /// Base size and centre are not compared.
    bool operator==(const ClassifierProperties& other) const;

private:
    ZR::Size monoSize_;
    ZR::Rect objectRect_;
    ZR::Size baseSize_;
    ZR::Point objectCenter_;
    std::string name_;
    int angle_ = 0;
    ZR::Side::Value side_ = ZR::Side::RIGHT;
};

/// Whether `region` asks for the object's angle and side.
bool inAngleSide(const ClassifierProperties& properties, const ZR::DetectRegion& region);
