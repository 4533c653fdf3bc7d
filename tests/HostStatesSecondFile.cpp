// The second file of the host in HostStatesTest.cpp. It includes every header of the library that
// names kinds of state, and names kinds of its own; the host is built without RTTI too.

#include "HostStatesSecondFile.h"

#include "BaseDetector.h"
#include "ClassifierRing.h"
#include "NnTracker.h"
#include "PatternDetector.h"

namespace {

ZR_STATE_TAG(FileState);
using FileState = ZR::NumericState<int, _FileState>;

}  // namespace

int slotOfHostStateInSecondFile() {
    return HostKinds::HostState::id();
}

void setFileStateOfSecondFile(ZR::StateAggregator& states, int value) {
    states.get<FileState>() = value;
}
