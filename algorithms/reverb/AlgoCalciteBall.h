#pragma once
#include "device/AlgoTableBall.h"

#include <cstdint>

class UiBall;

// The editor of the Calcite reverb of the Finch unit: one page whose Early Level, Mod Type, Speed
// and Depth fields are enabled as the current Reverb Type allows, and whose faders drop what the
// type takes away (not on Hall1, type 0). UI thread only.
class AlgoCalciteBall : public AlgoTableBall {
public:
    // The widget id of the field of parameter id k is FIELD_ID + k.
    static constexpr int32_t FIELD_ID = 1100;

    AlgoCalciteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The map's parameter, else the device's default; unassigned where the current type lacks it.
    // Always true.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // Enables the type-dependent fields as the current Reverb Type's record says (all of them for a
    // type without a record).
    void UpdateAvailability();
};
