#pragma once
#include "comm/sync/ParamAddress.h"

#include <functional>

class DeviceBaseBall;

// Has the device take again the faders whose address follows a state the editor watches: each
// fader's address is the device's override where one is stored, else `unchecked(n)` (the editor's
// own, before its validation); those that `follows` picks are re-evaluated. UI thread.
void UpdateFollowingFaders(DeviceBaseBall& device, const std::function<ParamAddress(int)>& unchecked,
                           const std::function<bool(const ParamAddress&)>& follows);
