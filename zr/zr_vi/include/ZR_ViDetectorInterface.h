#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ZR_CommandLineParser.h"
#include "ZR_ImageData.h"
#include "ZR_States.h"
#include "ZR_ViInterface.h"

namespace ZR {

ZR_STATE_TAG(FrameNumState);
using FrameNumState = NumericState<int, _FrameNumState>;

ZR_STATE_TAG(FrameParametersState);
using FrameParametersState = InheritedState<ViParameters, _FrameParametersState>;

/// The base of detector engines. An engine parses its parameters in `init(parameters)`, and in
/// `detect` reads `imageDatas_` and fills `ViResultState::viResult`; this class does the rest.
class ViDetectorInterface : public ViInterface {
public:
    ViDetectorInterface();

    /// Takes the image names from the nodes when the engine has declared none, and otherwise
    /// asserts that the two agree.
    const ViEngineInfo& getEngineInfo() override;
    /// Puts an option in the text for `init`, in place of an earlier one of the same key (for an
    /// import, of the same key and file); an empty `value` leaves the key alone. Asserts on a null
    /// pointer, on a key or value that would be read as further options, and on what `init` would
    /// refuse: a value after a key of fewer than two letters, a key of `parser_` without its value,
    /// and what `checkParameter` refuses. A refused call changes nothing.
    void setParameter(const char* key, const char* value) override;
    void init() override;
    /// The first frame after `init` decides which images there are; a later one may bring no
    /// others. An exception from `detect` is logged and followed by `catchAction`.
    ViResult* processFrame(const ViFrameParameters& frameParameters) override;
    /// Resets the states and the frame count.
    void reset() override;
    void release() override { reset(); }

    virtual void init(const std::string& parameters);
    /// Called on the first frame after `init`.
    virtual void initWithImages(const std::string& parameters, const ViImages& images);
    virtual void detect() = 0;
    virtual void catchAction() { reset(); }
    /// Mirrors the result's rectangles and points in the first image; asserts that there is one.
    virtual void flipResults();

    /// Makes sure that the profile directory exists. A failure is only logged.
    void saveProfile();
    /// Gives each image to the node of its name, which is made anew unless it fits.
    void initImages(const ViImages& images);
    /// Lists the keys of each parameter map that has any under its key "key-ring".
    void generateParameterKeyRing(ViResult& result) const;

protected:
    /// Asserts on an option that `init` would refuse for its key alone; the base refuses none.
    virtual void checkParameter(const std::string& key, const std::string& option) const;
    /// `--key="value"`. Asserts on what `value` has no escape for: a double quote, and a "#" after
    /// white space.
    static std::string quotedOption(const std::string& key, const std::string& value);
    void logFrameStart() const;
    /// The options for `init`, one a key, in the order in which their keys were last set.
    std::string initParameters() const;

    /// Whether the nodes have been set up since the last `init`.
    bool initialized_ = false;
    std::map<std::string, SharedPtr<ImageData>> imageDatas_;
    ViParameters frameParameters_;
    SharedPtr<StateAggregator> stateAggregator_;
    /// Frames since the last reset.
    int frameNum_ = 0;
    CommandLineParser parser_;

private:
    /// A key and its option.
    using InitOption = std::pair<std::string, std::string>;

    void resetImageDatas();
    void updateImageDatas();
    void runDetection();
    void finishFrame();

    std::vector<InitOption> initOptions_;
};

}  // namespace ZR
