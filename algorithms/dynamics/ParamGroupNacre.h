#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

// The parameters of the Nacre sibilance reducer (frame algorithm 24): per channel levels, a
// frequency-selective compressor and a phase switch, with the link, mid/side, side-chain and
// threshold-mode switches. The compressor names follow the link and mid/side switches. UI thread
// for the names; any thread for the range queries.
class ParamGroupNacre : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 24;
    static constexpr int32_t CHANNEL_BLOCK = 9;   // ids 4..12 channel 1, 13..21 channel 2
    enum Id : int32_t {
        LINK = 0, MID_SIDE = 1, SIDE_CHAIN = 2, THRESHOLD_MODE = 3, IN_LEVEL_1 = 4, OUT_LEVEL_1 = 5, THRESHOLD_1 = 6,
        RATIO_1 = 7, ATTACK_1 = 8, RELEASE_1 = 9, FREQUENCY_1 = 10, CURVE_1 = 11, PHASE_1 = 12, IN_LEVEL_2 = 13,
        THRESHOLD_2 = 15, CURVE_2 = 20, PHASE_2 = 21,
    };

    ParamGroupNacre(uint8_t type, uint8_t group);

    // The compressor rows (6..11, 15..20) end in " L"/" R", or " M"/" S" with mid/side, unless linked.
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    // The attack and release lists start at their minimum; a value outside a list shows its number.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();

private:
    const char* Keep(int32_t id, std::string text);

    std::map<std::pair<int32_t, std::string>, std::string> m_names;
};
