/*
 * Serves the outcome of a frame from one global record, `hoxResultData`, which the code here
 * clears and reads but doesn't fill. The getters check their output pointers, copy fields out and
 * take no lock, so a caller has to read them before the record changes again.
 */
#include <korvex/hox.h>

#include "HoxResultData.h"
#include "ZR_Assert.h"

HoxResultData hoxResultData;

void HoxResultData::clear() {
    gesture.clear();
    rect = ZR::Rect();
    points.clear();
    flipState = 0;
    score = 0;
    clickEvent = false;
    angle = 0;
}

// Hands out the string's own buffer, not a copy: the pointer lasts until `gesture` is next
// changed. With no gesture it points to an empty string, not null.
void HOX_GetGesture(const char** gesture) {
    ZR_ASSERT_NOT_NULL(gesture);
    *gesture = hoxResultData.gesture.c_str();
}

int HOX_GetGestureInt() {
    // 1 for "palm" alone; "MOVING" and an empty gesture give 0.
    return hoxResultData.gesture == PALM_GESTURE;
}

int GetGesture() {
    return HOX_GetGestureInt();
}

void HOX_GetResultRect(int* left, int* top, int* right, int* bottom) {
    ZR_ASSERT(left && top && right && bottom, "output == NULL");
    *left = hoxResultData.rect.left;
    *top = hoxResultData.rect.top;
    *right = hoxResultData.rect.right;
    *bottom = hoxResultData.rect.bottom;
}

void HOX_GetResultAngle(int* angle) {
    ZR_ASSERT_NOT_NULL(angle);
    *angle = hoxResultData.angle;
}

void HOX_GetScore(float* score) {
    ZR_ASSERT_NOT_NULL(score);
    *score = hoxResultData.score;
}

void HOX_GetFlipState(bool* flip) {
    ZR_ASSERT_NOT_NULL(flip);
    *flip = hoxResultData.flipState > 0;
}

void HOX_GetClickEvent(bool* click) {
    ZR_ASSERT_NOT_NULL(click);
    *click = hoxResultData.clickEvent;
}

int HOX_GetNumPoints() {
    return static_cast<int>(hoxResultData.points.size());
}

void HOX_GetPoint(int pointNumber, float* x, float* y, float* z) {
    ZR_ASSERT_GE(pointNumber, 0);
    // With no points even index 0 is refused.
    ZR_ASSERT_LT(pointNumber, (int)hoxResultData.points.size());
    ZR_ASSERT(x && y && z, "output == NULL");
    const ZR::Point3dF& point = hoxResultData.points[pointNumber];
    *x = point.x;
    *y = point.y;
    *z = point.z;
}

int HOX_GetColorMode() {
    return 0;
}

const char* HOX_GetVersion() {
    return "HOX_Version_18_03_29_engine_a83b280__pvk_b4172da__zr_6673575__detector_8870c8c__"
           "tracker_e731afc_m.orvik";
}
