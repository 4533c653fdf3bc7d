#pragma once

#include <string>

#include "ZR_SharedPtr.h"
#include "ZR_ViInterface.h"

// What stands behind the `VI_` functions.

class ViInterfaceSingleton {
public:
    /// The process's one engine: made by `getEngine` on first use, deleted at unload.
    static ZR::SharedPtr<ZR::ViInterface>& get();
};

// Exported under these plain names, for `dlsym`.
extern "C" {

/// Gathered for the next `VI_ProcessFrame`.
extern ZR::ViFrameParameters viFrameParameters;
/// A copy of the last frame's result, which the getters read.
extern ZR::ViResult viResult;
/// The names that have been handed out, by mode. They never change once set.
extern std::string possibleColorModes[ZR::COLOR_MODE_END];

/// From the engine's description, for hosts; the library does not read them.
extern bool zoomTwice;
extern bool swapRedBlue;

}  // extern "C"
