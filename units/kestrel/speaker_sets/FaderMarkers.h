#pragma once
#include "comm/sync/FaderAssignment.h"
#include "device/widgets/FaderField.h"

#include <array>

class DeviceBaseBall;
class Param;

// The six fader fields a Kestrel page puts into the device's fader fields while it holds faders
// (the calibration page, the wizard and its step panels). Holding fader n puts the page's marker n
// into the device's fader field n and gives the fader an override: a parameter, shown unselected,
// or an empty one that moves nothing. UI thread only.
class FaderMarkers {
public:
    static constexpr int COUNT = 6;

    FaderMarkers();
    ~FaderMarkers();
    FaderMarkers(const FaderMarkers&) = delete;
    FaderMarkers& operator=(const FaderMarkers&) = delete;

    // Fader n carries `param` (null: an empty override); the marker goes into the device's field.
    void Hold(DeviceBaseBall* device, int n, Param* param);
    // Fader n moves to `param` (null: the override is cleared): the old parameter shown unselected,
    // the marker put back, the new override set and its parameter shown selected.
    void MoveTo(DeviceBaseBall* device, int n, Param* param);
    // The marker out of the device's field and the held flag cleared; the override stays.
    void Remove(int n);
    // The parameter the device's field shows comes out unselected, the marker out, the override
    // cleared.
    void Release(DeviceBaseBall* device, int n);

    bool IsHeld(int n) const { return Valid(n) && m_held[static_cast<size_t>(n)]; }
    // Whether marker n sits in the device's fader field n.
    bool IsPlaced(DeviceBaseBall* device, int n);
    FaderField* Marker(int n) { return Valid(n) ? &m_markers[static_cast<size_t>(n)] : nullptr; }

    // The override of a device parameter, or the empty one for null.
    static FaderAssignment AssignmentOf(const Param* param);

private:
    static bool Valid(int n) { return n >= 0 && n < COUNT; }
    void Place(DeviceBaseBall* device, int n);

    std::array<FaderField, COUNT> m_markers;
    std::array<bool, COUNT> m_held{};
};
