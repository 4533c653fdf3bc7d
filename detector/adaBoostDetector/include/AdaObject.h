#pragma once

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "ZR_Color.h"
#include "ZR_History.h"
#include "ZR_Image.h"
#include "ZR_LocationState.h"

/// A window that a cascade has accepted, or a group of such windows.
struct AdaObject {
    /// The size before zooming.
    int w = 0;
    int h = 0;
    /// The centre.
    int x = 0;
    int y = 0;
    float zoom = 0;
    /// Belongs to the cascade that found the object.
    const char* name = "";
    /// Positive for a right hand.
    int sideScore = 0;
    /// In degrees.
    int angle = 0;
    /// The number of windows it stands for.
    int weight = 0;
    /// The best of their scores.
    int score = INT_MIN;

    AdaObject() = default;
    AdaObject(const char* name, const ZR::Size& size, const ZR::Point& point, int sideScore,
              float zoom, int angle, int weight, int score);

    bool isSet() const { return name != nullptr && *name != '\0'; }
    void reset() { *this = AdaObject(); }

    /// The zoomed rectangle, as if it were not turned.
    ZR::Rect getBaseRect() const;
    /// A side score of 0 counts as LEFT.
    ZR::LocationState toLocationState() const;

    /// Draws the turned rectangle and a label made of the fields; the text is ignored.
    void draw(ZR::Image& image, const ZR::Color& color, const std::string& text,
              int thickness) const;
};

/// Whether centres and zooms agree within `eps`, the centres measured by the width of `a` alone,
/// and the angles within `maxAngleDiff`, without wrapping. Sides are not compared.
bool Similar(const AdaObject& a, const AdaObject& b, float eps, int maxAngleDiff);

/// `Similar` in the form that `ZR::partition` asks for.
inline bool isEquivalent(const AdaObject& a, const AdaObject& b,
                         const std::pair<float, int>& limits) {
    return Similar(a, b, limits.first, limits.second);
}

/// Replaces each cluster of similar objects that weighs at least `minNeighbours` by its weighted
/// mean, heaviest first, and drops the others. Below 1 it returns the objects as they are.
std::vector<AdaObject> groupAdaObjects(const std::vector<AdaObject>& objects, int minNeighbours,
                                       float eps);
/// The same for a history's entries, newest first.
std::vector<AdaObject> groupAdaObjects(const ZR::History<AdaObject>& history, int minNeighbours,
                                       float eps);

/// Heavier first.
bool adaObjectsWeightCompare(const AdaObject& a, const AdaObject& b);
/// Higher score first.
bool adaObjectsScoresCompare(const AdaObject& a, const AdaObject& b);
/// Whether `a` is less in any field but size and name. That is no ordering: do not sort with it.
bool adaObjectsAllCompare(const AdaObject& a, const AdaObject& b);
