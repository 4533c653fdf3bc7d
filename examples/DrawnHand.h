#pragma once

#include "GreyFrame.h"

// Frames for the demo, the tests and the benchmark, drawn so that none of them needs a photograph.
// The models are trained on photographs only.

struct HandPose {
    /// Midway between the wrist and the middle fingertip, in pixels.
    float x = 0;
    float y = 0;
    /// Of the window that the engine should report: 1.1 times that distance.
    float height = 0;
    /// Degrees counter-clockwise on screen; 0 with the fingers up.
    float angle = 0;
    bool thumbOnLeft = false;
};

/// A wall with a window, a shelf and a little sensor noise, which differs with `seed`.
GreyFrame drawRoom(int width, int height, unsigned seed = 0);

/// Paints an open hand and its forearm over `frame`.
void drawHand(GreyFrame& frame, const HandPose& pose);
