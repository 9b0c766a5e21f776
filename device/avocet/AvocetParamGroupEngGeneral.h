#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>

// The general parameters of one engine of a unit family (the engine's preset type, group 9): one
// table of offsets from the engine's block of ids. Offset 25 is the algorithm the engine runs, 26..31 the
// user fader assignments (ids relative to the block, -1 none).
class AvocetParamGroupEngGeneral : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 9;
    static constexpr int ENGINES = 4;
    static constexpr int32_t ALGORITHM_OFFSET = 25;
    static constexpr int32_t BLOCK_IDS = 34;
    // The first id of each engine's block.
    static constexpr int32_t BASES[ENGINES] = {318, 456, 192, 255};

    // Unnamed words the unit keeps per engine; the fader assignments may be cleared to -1. A family
    // whose engine group holds these words beside its algorithm's joins them to its own rows.
    static constexpr ParamRow ROWS[] = {
        Row(0, nullptr, 0, 255), Row(1, nullptr, 0, 255), Row(2, nullptr, 0, 255), Row(3, nullptr, 0, 255),
        Row(4, nullptr, 0, 255), Row(9, nullptr, 0, 255), Row(10, nullptr, 0, 255), Row(11, nullptr, 0, 255),
        Row(12, nullptr, 0, 255), Row(25, nullptr, 0, 255),
        Row(26, nullptr, -1, 16383), Row(27, nullptr, -1, 16383), Row(28, nullptr, -1, 16383),
        Row(29, nullptr, -1, 16383), Row(30, nullptr, -1, 16383), Row(31, nullptr, -1, 16383),
    };
    // The block's other words: 0..255.
    static constexpr ParamIdRange UNNAMED[] = {{0, BLOCK_IDS - 1, 0, 255}};

    // Engine 0..3 (preset types 3..6); another index is engine 0.
    explicit AvocetParamGroupEngGeneral(int engine);
    // The same rows for engine `engine` of a family whose block starts at `base`.
    AvocetParamGroupEngGeneral(int engine, int32_t base);

    static int32_t BaseOf(int engine);
    static uint8_t TypeOf(int engine) { return static_cast<uint8_t>(3 + (engine >= 0 && engine < ENGINES ? engine : 0)); }
    int GetEngine() const { return m_engine; }

private:
    int m_engine;
};
