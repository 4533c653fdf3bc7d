#pragma once

#include <map>
#include <string>
#include <vector>

#include "ZR_Image.h"
#include "ZR_ViResult.h"

namespace ZR {

using ViImages = std::map<std::string, Image>;

/// An engine's description of itself.
struct ViEngineInfo {
    /// Its inputs, in the order of their indices. Each begins with a colour mode's word.
    std::vector<std::string> imageNames;
    ViParameters parameters;
    std::string version;
};

/// The input of one frame.
struct ViFrameParameters {
    ViImages images;
    ViParameters parameters;

    void reset();
};

/// A vision engine, as the exported `VI_` functions drive it.
class ViInterface {
public:
    virtual ~ViInterface() = default;

    virtual const ViEngineInfo& getEngineInfo() { return viEngineInfo_; }
    /// Collects a parameter for `init`.
    virtual void setParameter(const char* key, const char* value) = 0;
    virtual void init() = 0;
    /// Whatever an engine and its host agree on; 0 by default.
    virtual int request(const std::string& name, const void* data);
    /// The result belongs to the engine and is valid until the next frame.
    virtual ViResult* processFrame(const ViFrameParameters& frameParameters) = 0;
    virtual void reset() {}
    virtual void release() {}

    /// The mode that `name` begins with, as in "bgr" or "mono16_left"; asserts that there is one.
    static ColorMode parseImageName(const std::string& name);

protected:
    ViEngineInfo viEngineInfo_;
};

}  // namespace ZR

/// Makes the engine behind the `VI_` functions; the caller owns it. The engine defines this.
ZR::ViInterface* getEngine();
