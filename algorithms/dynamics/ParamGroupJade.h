#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of the Jade three-band dynamics processor (frame algorithm 6): 180 rows, ids 0 to
// 181 without 11 and 83. Names carry a channel suffix by the input mode (2); the crossovers and each
// band's expander and compressor thresholds bound one another. Any thread for the range queries;
// names and texts UI thread only.
class ParamGroupJade : public ParamTableGroup {
public:
    static constexpr int32_t ALGORITHM = 6;
    static constexpr int32_t LAST_ID = 181;
    enum Id : int32_t {
        INPUT_MODE = 2, OUTPUT_MODE = 3, XOVER_LO = 5, XOVER_HI = 6, EXP_THRESH = 12, EXP_RANGE = 15,
        EXP_RATIO = 18, EXP_ATTACK = 21, EXP_RELEASE = 24, COMP_THRESH = 27, COMP_GAIN = 30, COMP_RATIO = 33,
        COMP_ATTACK = 36, COMP_RELEASE = 39, CHANNEL_STRIDE = 30, LIM_SOFT_CLIP = 72, LIM_THRESH = 73,
        LIM_RELEASE = 74, LIM_CEILING = 75, TRIM_1 = 76, TRIM_2 = 77, OUTPUT_FADER = 78, BALANCE = 79,
        NORM_TRIM_1 = 80, NORM_TRIM_2 = 81, NORM_SOFT_CLIP = 82, EQ_1 = 84, EQ_2 = 116, EQ_STRIDE = 32,
        BYPASS_EXP = 148, BYPASS_COMP = 149, BYPASS_LIM = 150, BYPASS_EQ = 151, COMPARE = 152,
        COMPARE_LEVEL = 153, ALL_1 = 154, ALL_2 = 164, COMBINED_1 = 174, COMBINED_2 = 178,
    };
    // The rows of the band id table, each eight ids: channel 1 Lo, Mid1, Mid2, Hi, then channel 2.
    enum EqRole : int32_t { EQ_ON, EQ_TYPE, EQ_FREQ, EQ_GAIN, EQ_BELL_WIDTH, EQ_ROLE_COUNT };
    static constexpr int32_t MODE_DEPENDANT_COUNT = 140;

    ParamGroupJade(uint8_t type, uint8_t group);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    static std::span<const ParamRow> Rows();
    // The parameters whose names or ranges follow the input mode, in the device's order.
    static std::span<const int16_t> JadeModeDependents();
    // EQ_ROLE_COUNT rows of eight ids, right behind the mode list in one table.
    static std::span<const int16_t> JadeEqBandIds();
    // Id of `role` for band 0..3 (Lo, Mid1, Mid2, Hi) of channel 0..1; -1 outside them.
    static int32_t EqBandId(EqRole role, int32_t channel, int32_t band);

protected:
    // The crossovers bound each other; an expander threshold stays within 50 below its compressor's
    // and the compressor's within 50 above the expander's.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;

private:
    int32_t Value(DeviceBaseBall* device, int32_t id);
};
