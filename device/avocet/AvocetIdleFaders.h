#pragma once

class DeviceBaseBall;

// A page that holds every fader idle while it shows: each of the six faders overridden with an
// empty assignment (no parameter, no range, the override look), given back when it hides where
// they are still idle: the page shown next may have taken them before this one hears it is hidden.
// UI thread only.
class AvocetIdleFaders {
public:
    static void Hold(DeviceBaseBall& device);
    static void Hold(DeviceBaseBall& device, int fader);
    static void Release(DeviceBaseBall& device);
};
