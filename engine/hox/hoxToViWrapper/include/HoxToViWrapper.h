#pragma once

#include "ZR_ViDetectorInterface.h"

namespace ZR {

ZR_STATE_TAG(GestureState);
/// The gesture that an engine looks for.
using GestureState = InheritedState<std::string, _GestureState>;

}  // namespace ZR

/// The gesture engine as an engine of the vision interface. Its one input, "bgr", has half the
/// camera's size; its rectangles are in camera pixels.
class HoxToViWrapper : public ZR::ViDetectorInterface {
public:
    HoxToViWrapper();

    const ZR::ViEngineInfo& getEngineInfo() override { return viEngineInfo_; }
    /// Asserts that the frame has the image, at the gesture engine's frame size; a stereo pair at
    /// "size", each view at that engine's size.
    ZR::ViResult* processFrame(const ZR::ViFrameParameters& frame) override;
    void reset() override;
    void release() override;

    using ViDetectorInterface::init;
    /// Changes nothing when it refuses the text.
    void init(const std::string& text) override;
    /// Unused: `processFrame` does not go through the generic driver.
    void detect() override {}

protected:
    /// Refuses a value that `init` would refuse for the key on its own.
    void checkParameter(const std::string& key, const std::string& option) const override;

private:
    /// What `init` reads of a parameter text.
    struct Settings {
        /// The value of "size": the input image, both views of a stereo pair.
        ZR::Size pictureSize;
        /// What the gesture engine searches.
        ZR::Size frameSize;
        bool cameraFlip = false;
    };

    /// Asserts on a value that cannot be read or is out of range.
    static Settings readSettings(const ZR::CommandLineParser& parser);
    void convertToMono(const ZR::ViImages& images);
    std::string framePartOption(const std::string& key) const;

    ZR::Size pictureSize_;
    ZR::Size frameSize_;
    /// Kept from frame to frame for their buffers.
    ZR::Image leftView_;
    ZR::Image mono_;
};
