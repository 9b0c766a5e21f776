#pragma once
#include "device/loudness/UnitGaugeBall.h"

#include <cstdint>

// The loudness meter on a Plover meter engine ("M1", "M2": engine 3 or 4, group 5): the
// four-engine units' loudness editor with stereo inputs; a long-term read-out on "Off" keeps the
// meter it showed, and radar positions a jump skips stay empty until the unit's history answers.
class PloverAlgoEgretBall : public UnitGaugeBall {
public:
    static constexpr int32_t ALGORITHM = 5;

    // Meter engine 2 (engine 3) or 3 (engine 4).
    explicit PloverAlgoEgretBall(int32_t engine);

    bool RequestRadarHistory(int32_t first, int32_t count) override;

protected:
    void AllowEnginePanel(bool allowed) override;
};
