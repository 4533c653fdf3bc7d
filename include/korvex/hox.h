#pragma once

// The gesture engine: finds an open palm in a stream of grey camera frames.
//
//     HOX_Init(320, 240);
//     HOX_SetCameraFlip(false);
//     while (const unsigned char* frame = nextFrame()) {
//         HOX_ProcessFrame(frame);
//         if (HOX_GetGestureInt()) {
//             int left, top, right, bottom;
//             HOX_GetResultRect(&left, &top, &right, &bottom);
//         }
//     }
//     HOX_Release();
//
// `nextFrame` stands for the host's camera. The README has a whole program, which reads the frames
// from standard input and catches what a refused call throws.
//
// Reports. A palm must be seen on two frames before it is reported, so one still picture has to be
// passed several times. While nothing is being followed only every third frame is searched. After a
// report five frames report nothing: a palm that stays in view is reported on every sixth frame.
//
// Failures. There are no error codes. A call that is refused logs the reason (to the Android log
// with the tag "KorvexVision", elsewhere to standard error) and throws the `const char*`
// "assertion"; running out of memory throws `std::bad_alloc`. Catch both before they reach C or
// Java. The engine stays usable. Every function refuses a null pointer.
//
// Threads. There is one engine in the process, shared with <korvex/vi.h>. It starts no
// threads and takes no locks: call it from one thread at a time.
//
// Parameter texts are command-line options: `--key=value`, with a value that holds blanks in double
// quotes. Do not pass text from an untrusted source: "--help" or "-h" prints the keys and ENDS THE
// PROCESS, and "--import=file" or "-i file" reads more options from that file. An option file must
// be a regular file of at most 1 MiB, nested at most 32 deep; one text may import at most 1024
// files of 4 MiB together. Another is refused, naming it.

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

// Setting up.

/// Sets the size of the frames, makes the whole frame the region of interest and calls `HOX_Reset`.
/// Call it again to change the size. Refuses a negative side. The ratios 4:3, 16:9 and 1:1 are
/// calibrated, in either orientation; any other works with a notice in the log. The hand sizes
/// follow from this size and the distances alone. The distances, the camera angle, the flip, the
/// accelerometer samples and the frame parts stay as they were. So do a palm that is being
/// followed and the rectangle that a smoothed report would be steadied against; but the first
/// frame whose size or region of interest differs from the frame before forgets both, as they lie
/// in that frame's region. Since this call sets the region to the whole frame, a start at another
/// size, or after a smaller region, forgets them at the next frame.
void HOX_Init(int width, int height);

/// Sets how small and how large a hand may look. IGNORED before `HOX_Init` and after `HOX_Release`.
///
///     --min-distance=30    the nearest hand, in about centimetres; above 0
///     --max-distance=100   the farthest hand; above the nearest
///     --fov-angle=89       the camera's diagonal field of view in degrees; 1 to 179
///
/// All are integers. A key that is left out keeps its value, over `HOX_Release` too; a refused text
/// changes nothing. With the values shown, rectangles in a 320 x 240 frame are about 40 to 120
/// pixels wide. A larger maximum costs the most time, and finds nothing below about 35 pixels.
/// Distances within a tenth of each other leave no size to search, and so does a frame too small
/// for them (below about 90 x 68 with the values shown). That is only logged, and then every size
/// is searched, from about 35 pixels to the whole frame, as before the first `HOX_Init`.
void HOX_SetParameters(const char* parameters);

/// Attaches "--input-frame-part=path" and "--output-frame-part=path" to the coming frames. They do
/// not affect detection. From the first call on, no parameter text logs its unknown keys.
void HOX_SetFrameParameters(const char* parameters);

/// Limits the search to a rectangle of the frame; `right` and `bottom` are exclusive. One that is
/// empty or reaches outside the frame is refused not here but by `HOX_ProcessFrame`. The first
/// frame searched in another rectangle forgets a palm that is being followed.
void HOX_SetRoi(int left, int top, int right, int bottom);

/// Says where "up" is in the frame, in degrees counter-clockwise: at 0 the fingers of an upright
/// hand point to the first row, at 90 to the left, at 270 to the right. Any angle works as its
/// remainder modulo 360, from 0 to 359: -90 as 270, 720 as 0. Starts at 0. Palms that lean up to
/// 40 degrees from it either way are found about as often as upright ones, 3 in 4 at 50 degrees,
/// and 1 in 3 at 60 (measured on photographs turned in steps of 5 degrees; the README has the
/// table).
void HOX_SetCameraAngle(int degrees);

/// Whether the reported rectangle is mirrored left to right inside the region of interest, to match
/// a mirrored preview. The angle is never mirrored. It is ON when the library is loaded, and off
/// after `HOX_Release`.
void HOX_SetCameraFlip(bool flip);

/// Passes an accelerometer sample in m/s^2, gravity included. It replaces the camera angle with
/// -atan2(y, x), or with the median of the last 30 such angles while the device lies on its back.
/// Changing samples make frames answer "MOVING"; so does the very first, for about five frames. A
/// sample that is not finite is ignored.
void HOX_SetCameraAcceleration(float x, float y, float z);

// Processing.

/// Processes one frame and returns 1. `frame` holds width x height grey bytes, row after row
/// without gaps, as the start of an NV21 buffer does. It is only read, and only during the call.
/// Refused without `HOX_Init` and with a bad region of interest; the last result then stays. A
/// failure inside the detector is logged and gives a frame without a palm.
int HOX_ProcessFrame(const unsigned char* frame);

/// Clears the result. A palm that is being followed, and the pause after a report, outlast this
/// call, `HOX_Release` and `HOX_Init` (the palm only for frames of the same size and region); both
/// run out within a few frames. So does the count of frames to the next search of the whole frame.
void HOX_Reset(void);

/// `HOX_Reset`, and forgets the frame size and the accelerometer samples and turns the flip off.
void HOX_Release(void);

// The result of the last frame.

/// "palm", "MOVING" (the camera moved, so nothing was searched) or "". The text belongs to the
/// library and is valid until the next `HOX_ProcessFrame`, `HOX_Reset`, `HOX_Init` or
/// `HOX_Release`.
void HOX_GetGesture(const char** gesture);

/// 1 when the gesture is "palm", otherwise 0. Also exported under the name `GetGesture`.
int HOX_GetGestureInt(void);

/// The palm in pixels of the whole frame, as if it were not turned; `right` and `bottom` are
/// exclusive. It may reach outside the frame. Without a palm it is empty, but not always zero.
void HOX_GetResultRect(int* left, int* top, int* right, int* bottom);

/// The palm's angle in the frame, in the sense of `HOX_SetCameraAngle` and including that angle
/// (its remainder). It is not normalised: expect -30 to 390. Palms are sought at -30, 0 and 30
/// degrees from "up", so one that is found leaning 40 or 50 degrees still reads about 30.
void HOX_GetResultAngle(int* angle);

/// 1 for a palm, otherwise 0.
void HOX_GetScore(float* score);

// What this engine does not detect.

/// Always false.
void HOX_GetFlipState(bool* flip);
/// Always false.
void HOX_GetClickEvent(bool* click);
/// Always 0.
int HOX_GetNumPoints(void);
/// Refuses a `pointNumber` outside 0 to `HOX_GetNumPoints()` - 1, which is every number.
void HOX_GetPoint(int pointNumber, float* x, float* y, float* z);

// About the engine.

/// Always 0: frames are grey.
int HOX_GetColorMode(void);
/// A constant text.
const char* HOX_GetVersion(void);

#ifdef __cplusplus
}  // extern "C"
#endif
