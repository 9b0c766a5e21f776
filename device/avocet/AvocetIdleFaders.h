#pragma once

class DeviceBaseBall;

// A page that holds every fader idle while it shows: each of the six faders overridden with an
// empty assignment (no parameter, no range, the override look), all given back when it hides.
// UI thread only.
class AvocetIdleFaders {
public:
    static void Hold(DeviceBaseBall& device);
    static void Release(DeviceBaseBall& device);
};
