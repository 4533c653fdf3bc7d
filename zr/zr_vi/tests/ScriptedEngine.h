#pragma once

#include <functional>

#include "ZR_ViDetectorInterface.h"

/// An engine on the generic frame driver whose `detect` is the test's.
struct ScriptedEngine : ZR::ViDetectorInterface {
    using ViDetectorInterface::frameNum_;
    using ViDetectorInterface::frameParameters_;
    using ViDetectorInterface::imageDatas_;
    using ViDetectorInterface::init;
    using ViDetectorInterface::initParameters;
    using ViDetectorInterface::stateAggregator_;
    using ViDetectorInterface::viEngineInfo_;

    void init(const std::string& parameters) override { parser_.parse(parameters); }
    void detect() override { script(ZR::ViResultState::viResult); }

    std::function<void(ZR::ViResult&)> script = [](ZR::ViResult&) {};
};
