#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

class DeviceBaseBall;

// The Kestrel's output side (output preset type, group 0): the unit-wide settings 687..694, then
// for each of the three speaker sets a block of 302 ids from SetBase(s) (a 30-id header, then eight
// channel blocks of 34 ids), and last the four sweet spots from 1601. One block of rows is written
// for set 1 and repeated for sets 2 and 3; every per-set rule folds an id into set 1.
//
// The names of a set's level, delay, phase and band rows carry its channel names by the set's
// current format; Channel Select's texts are the format's channel names. The limits that follow
// values (Set Format at 96 kHz, Channel Select by format, Phase on subwoofer channels) read them
// through the device ball's mirror without the task's lock.
class DeviceParamGroupOut : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 4;
    static constexpr uint8_t GROUP = 0;
    enum Id : int32_t {
        RESET = 687, DIMENSION_UNIT = 688, LOUDNESS_UNIT = 689, FRAME_RATE = 690, MASTER_FADER_MODE = 691,
        TIME_PERIOD = 692, CRITERION_LEVEL = 693, RESET_DOSE = 694,
        SET_FIRST = 695, SPOT_FIRST = 1601, SPOT_LAST = 1620,
    };
    static constexpr int32_t SETS = 3;
    static constexpr int32_t SET_IDS = 302;
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t SWEET_SPOTS = 4;
    static constexpr int32_t BANDS = 5;
    // Positions in a set's header.
    enum SetPosition : int32_t {
        SET_FORMAT = 0, FORMAT_RESET = 1, READY = 2, CHANNEL_SELECT = 3, SET_SWEET_SPOT = 4, BASS_MODE = 5,
        LO_CUT = 6, LO_ORDER = 7, HI_CUT = 8, HI_ORDER = 9, LO_CUT_MAIN = 10, LO_ORDER_MAIN = 11,
        HI_CUT_SUB = 12, HI_ORDER_SUB = 13,
        SOURCE_LEVEL_FIRST = 14,   // the levels named after the source channels, 14..21
        OUTPUT_LEVEL_FIRST = 22,   // the levels named after the set's channels, 22..29
        CHANNEL_FIRST = 30,
    };
    static constexpr int32_t CHANNEL_IDS = 34;
    // Positions in a channel block; sweet spot k's delay, level and phase are 1 + 3k, 2 + 3k, 3 + 3k.
    enum ChannelPosition : int32_t {
        CH_BYPASS = 0, CH_DELAY = 1, CH_LEVEL = 2, CH_PHASE = 3, CH_SPEAKER_SIZE = 13,
        CH_BAND_FIRST = 14,   // band n's filter, frequency, gain and bypass: 14 + 4n .. 17 + 4n
    };
    static constexpr int32_t BAND_IDS = 4;
    // Positions in a sweet spot's five ids: the three sets' flags, then X and Y.
    enum SpotPosition : int32_t { SPOT_SET_FIRST = 0, SPOT_X = 3, SPOT_Y = 4 };
    static constexpr int32_t SPOT_IDS = 5;
    static constexpr size_t ROWS = 934;

    static constexpr int32_t SetBase(int32_t set) { return SET_FIRST + SET_IDS * set; }
    static constexpr int32_t ChannelId(int32_t set, int32_t channel, int32_t position)
    {
        return SetBase(set) + CHANNEL_FIRST + CHANNEL_IDS * channel + position;
    }
    // Position of `id` in its set's block, and the set; false for an id outside the three blocks.
    static bool FoldId(int32_t id, int32_t& position, int32_t& set);

    DeviceParamGroupOut();

    // A set's level, delay, level and band rows with their channel's name by the set's format.
    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    // Channel Select: the long name of the set's channel; the row's text otherwise.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

protected:
    // Set Format's maximum at 96 kHz.
    void CoupleRange(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) override;
};

namespace kestrel {

extern const std::span<const ParamRow> kOutTable;

}  // namespace kestrel
