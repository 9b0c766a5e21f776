#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Opal 8 x 8 matrix mixer (frame algorithm 44): three stereo and two mono
// input channels with phase, delay, balance or pan, on switch and faders, the bus masters and
// delays, the dissolve timing, the delay unit and the output limiter. Ids 50 and 56 have no row.
// UI thread for the texts; any thread for the range queries.
class ParamGroupOpal : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 44;
    enum Id : int32_t {
        ON_DURATION = 0, MUTE_DURATION = 1, DELAY_UNITS = 2, THRESHOLD = 3, PROFILE = 4, LINK = 5, PHASE_1L = 6,
        DELAY_1 = 14, BALANCE_1 = 19, PAN_4 = 22, PAN_5 = 23, ON_1 = 24, SOLO = 29, FADER_1 = 30, MASTER_FADER = 35,
        CH1_AUX1 = 36, PRE_AUX1 = 46, MASTER_AUX1 = 48, MASTER_AUX2 = 49, MAIN_B_FADER = 51, MAIN_A_DELAY = 52,
        AUX2_DELAY = 55,
    };
    // The frame's sample-rate code: system general group (preset type 6, group 0), parameter 36.
    static constexpr uint8_t RATE_TYPE = 6;
    static constexpr uint8_t RATE_GROUP = 0;
    static constexpr int32_t RATE_ID = 36;

    ParamGroupOpal(uint8_t type, uint8_t group);

    // Delays by the delay unit and the frame's sample rate, balances, and the threshold's "Off".
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    // The delay text of word `value` for delay unit `unit` and sample-rate code `rateCode`.
    static std::string DelayText(int32_t value, int32_t unit, int32_t rateCode);
    // The balance or pan text: 0 centre, positive to the left, ends "Hard Left" / "Hard Right".
    static std::string BalanceText(int32_t value);

    static std::span<const ParamRow> Rows();
};
