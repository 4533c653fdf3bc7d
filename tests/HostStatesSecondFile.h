#pragma once

#include "ZR_StateAggregator.h"
#include "ZR_States.h"

namespace HostKinds {

ZR_STATE_TAG(HostState);
/// A kind of the host's own, named in both of its files.
using HostState = ZR::NumericState<int, _HostState>;

}  // namespace HostKinds

/// The slot of `HostKinds::HostState` as the second file finds it.
int slotOfHostStateInSecondFile();

/// Sets the second file's own kind, whose tag has the name of one in the first file.
void setFileStateOfSecondFile(ZR::StateAggregator& states, int value);
