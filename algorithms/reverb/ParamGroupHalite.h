#pragma once
#include "algorithms/reverb/HaliteRows.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Halite room reverb (frame algorithm 1, the Finch unit's id 4): Early Type
// and Rev. Type are stepped through their value/label pairs in list order, and Early Size, Early
// Pos and the width at id 50 read as fixed while the current early pattern or reverb type fixes
// them. The Howlite group is this one over its own rows. Any thread for the range and list queries.
class ParamGroupHalite : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 1;
    using enum HaliteReverb::Id;
    enum Id : int32_t { REV_LEVEL = 28, REV_BALANCE = 30, REV_WIDTH = 50 };

    // Selectability of the early patterns, one byte per Early Type in list order; 0 = fixed.
    static const uint8_t EarlyPatternSizeTable[24];
    static const uint8_t EarlyPatternPosTable[24];

    ParamGroupHalite(uint8_t type, uint8_t group);

    // "<Fixed Size>", "<Fixed Pos>" and "<Xtra Wide>" from the device's current Early Type and Rev. Type.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    // Early Type and Rev. Type: the count of their pairs; -1 for every other id.
    int32_t GetValueCount(int32_t id) override;
    // Early Type and Rev. Type: the first pair's position that holds the value, else the value itself.
    int32_t ValueToIndex(int32_t id, int32_t value) override;
    // Early Type and Rev. Type: the value of the pair at `index`, 0 past the pairs.
    int32_t IndexToValue(int32_t id, int32_t index) override;

    // Whether Early Type `value` lets the size or the position be chosen; an Early Type that no pair
    // holds fixes neither.
    static bool EarlySizeSelectable(int32_t earlyType);
    static bool EarlyPosSelectable(int32_t earlyType);

    static std::span<const ParamRow> Rows();

protected:
    ParamGroupHalite(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                     std::span<const ParamIdRange> unlisted);
};
