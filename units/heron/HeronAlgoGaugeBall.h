#pragma once
#include "device/loudness/UnitGaugeBall.h"

#include <cstdint>

// The loudness meter on a Heron meter engine (engine 3 or 4, group 2): the four-engine units'
// loudness editor with the Heron's 5.1 inputs; a long-term read-out on "Off" is blank.
class HeronAlgoGaugeBall : public UnitGaugeBall {
public:
    // Meter engine 2 (engine 3) or 3 (engine 4).
    explicit HeronAlgoGaugeBall(int32_t engine);

protected:
    void AllowEnginePanel(bool allowed) override;
};
