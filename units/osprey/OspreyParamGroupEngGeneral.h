#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include <cstdint>

// The general parameters of one of the Osprey's two engines: the units' engine-general rows on the
// Osprey's blocks of ids (298 for engine 1, 387 for engine 2; offsets 0..33).
class OspreyParamGroupEngGeneral : public AvocetParamGroupEngGeneral {
public:
    static constexpr int ENGINES = 2;
    static constexpr int32_t BASES[ENGINES] = {298, 387};

    // Engine 0 or 1; another index is engine 0.
    explicit OspreyParamGroupEngGeneral(int engine);

    static int Engine(int engine) { return engine == 1 ? 1 : 0; }
    static int32_t BaseOf(int engine) { return BASES[Engine(engine)]; }
};
