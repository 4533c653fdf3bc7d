#pragma once

// The vision interface: drives the palm detector with NV21 camera buffers, and hands out the
// results by kind and index.
//
//     VI_SetParameter("size", "Size(320, 240)");  // Half the camera's 640 x 480.
//     VI_Init();
//     while (const unsigned char* nv21 = nextFrame()) {
//         VI_SetFrame(nv21, 640, 480 * 3 / 2, 0);
//         VI_ProcessFrame();
//         float left, top, right, bottom;
//         if (VI_GetRect(&left, &top, &right, &bottom, 0)) {
//             // A palm, in camera pixels.
//         }
//     }
//     VI_Release();
//
// `nextFrame` stands for the host's camera.
//
// The camera angle is fixed at 270 degrees, as for a phone held upright: THE FINGERS MUST POINT TO
// THE RIGHT OF THE BUFFER, within about 40 degrees (as measured for `HOX_SetCameraAngle`).
//
// Reports. A palm must be seen on two frames before it is reported. While nothing is being followed
// only every third frame is searched. After a report five frames report nothing: a palm that stays
// in view is reported on every sixth frame.
//
// Failures. There are no error codes. A call that is refused logs the reason (to the Android log
// with the tag "KorvexVision", elsewhere to standard error) and throws the `const char*`
// "assertion"; running out of memory throws `std::bad_alloc`. Catch both before they reach C or
// Java. Null pointers are refused except where noted, and so is a negative index.
//
// Threads. There is one engine in the process, shared with <korvex/hox.h>. It starts no
// threads and takes no locks: call it from one thread at a time.

#ifdef __cplusplus
namespace ZR {
struct ViEngineInfo;
}
typedef ZR::ViEngineInfo KorvexViEngineInfo;

/// Empty for this engine. The only function here with a C++ symbol name, `_Z13VI_GetVersionv`, so C
/// does not see it.
const char* VI_GetVersion();

extern "C" {
#else
/// Opaque in C.
typedef struct KorvexViEngineInfo KorvexViEngineInfo;
#endif

// Setting up.

/// Sets a parameter for `VI_Init`, replacing the value that the key had. Parameters are never
/// forgotten.
///
///     size          Size(320, 240)   HALF the width and height of the camera's picture
///     split-stereo  false            the picture is two views side by side: search the left one
///     camera-flip   false            mirror the reported rectangle left to right
///     min-distance  30               the nearest hand, in about centimetres; above 0
///     max-distance  100              the farthest hand; above the nearest
///     fov-angle     89               the camera's diagonal field of view in degrees; 1 to 179
///
/// Distances that leave no hand size to search, as for a "size" below about 90 x 68, are only
/// logged: then every size is searched, as `HOX_SetParameters` says.
///
/// Refuses a null pointer, a key with white space, a double quote, "{" or "=", a value with a
/// double quote or with a "#" after white space, and at once what `VI_Init` would refuse of the key
/// alone: a value after a key of fewer than two letters, an empty value for a key above or for
/// "import", and a value of a key above that is not of the kind shown (a size, true or false, an
/// integer) or lies outside its range ("size" has no negative side). A refused call changes
/// nothing. An empty `value` passes the key alone. `VI_Init` judges what needs more than one key,
/// the two distances, and reads the files. Do not pass keys from an untrusted source: "help" makes
/// `VI_Init` END THE PROCESS, and "import" makes it read options from a file (each file set, in
/// the order last set).
void VI_SetParameter(const char* key, const char* value);

/// Starts the engine with the parameters. It refuses bad values, and then changes nothing: the
/// engine keeps its size, flip and distances. THE FIRST CALL, and the first after `VI_Release`,
/// IGNORES the two distances and the field of view: call it twice to apply them. A palm that is
/// being followed is kept for frames of the size before and forgotten by the first frame of
/// another, as after `HOX_Init`. Valid keys may be logged as "unrecognized", because two parsers
/// each read their own share.
void VI_Init(void);

/// Starts the frame count anew; the last result stays readable. Creates the profile directory, on
/// Android /storage/emulated/0/tmp, if it is missing; a failure to do so is only logged.
void VI_Reset(void);

/// Stops the engine: frames are refused until the next `VI_Init`.
void VI_Release(void);

// Processing.

/// Passes input image `i` of the coming frame; this engine has image 0 only. `frame` is an NV21
/// buffer without gaps, read during the call. `width` is even, and `height` COUNTS ALL ROWS OF THE
/// BUFFER, a multiple of 3: a 640 x 480 picture is passed as 640 x 720. Other sizes are refused.
void VI_SetFrame(const unsigned char* frame, int width, int height, int i);

/// Adds a parameter to the coming frame; the first value of a key wins. This engine takes the paths
/// "input-frame-part" and "output-frame-part", which do not affect detection, and ignores other
/// keys. A path that `VI_SetParameter` would refuse as a value, or that begins with "{" and does
/// not end with "}", makes `VI_ProcessFrame` refuse the frame.
void VI_SetFrameParameter(const char* key, const char* value);

/// Sets the coming frame's parameter "rect". This engine ignores it.
void VI_SetRoi(int left, int top, int right, int bottom);

/// Processes the frame. Refuses one without an image, or whose picture is not twice "size" (with
/// "split-stereo", both views together); the last result then stays. Either way the frame's images
/// and parameters are used up.
void VI_ProcessFrame(void);

// The result of the last frame. Each getter returns 1 and element `i` of its kind, or 0 and zeros
// or nulls when there is no such element. Texts and pixels belong to the library and are valid
// until the next `VI_ProcessFrame`.
//
// A frame that reports a palm has one gesture, one rectangle and two floats; any other has nothing.
// (A host that also calls `HOX_SetCameraAcceleration` may get the gesture "MOVING", with zeros.)

/// "palm". A missing gesture is "", not null.
int VI_GetGesture(const char** gesture, int i);

/// The palm in camera pixels, as if it were not turned. It may reach outside the picture.
int VI_GetRect(float* left, float* top, float* right, float* bottom, int i);

/// Float 0 is the score, always 1. Float 1 is the angle in degrees counter-clockwise: 270 when the
/// fingers point straight to the right.
int VI_GetFloat(float* value, int i);

// Kinds of result that this engine never has.

int VI_GetPoint(float* x, float* y, int i);
int VI_GetPoint3d(float* x, float* y, float* z, int i);
/// The value of `key` in parameter map `i`. The key "key-ring" lists a map's keys.
int VI_GetParameter(const char* key, const char** value, int i);
/// The rows of the image have no gaps.
int VI_GetFrame(const unsigned char** data, int* width, int* height, int i);
/// A name such as "COLOR_MODE_BGR", valid until the library is unloaded.
int VI_GetFrameColorMode_(const char** colorMode, int i);

// For the library's own tools.

/// Entry `i` of the list of debug images, valid until that list changes; this engine adds none.
/// `stripLength` is the distance between rows in bytes.
int VI_GetDebugImage_(const char** name, const unsigned char** data, const char** colorMode,
                      int* width, int* height, int* stripLength, int i);

/// The engine's description of itself, valid until the library is unloaded.
const KorvexViEngineInfo* VI_GetEngineInfo_(void);

/// A free-form request; `data` may be null. This engine knows none and returns 0.
int VI_Request_(const char* name, const void* data);

#ifdef __cplusplus
}  // extern "C"
#endif
