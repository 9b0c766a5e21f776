#pragma once
#include "algorithms/reverb/ParamGroupScape.h"

#include <cstdint>
#include <span>

// The parameters of the Magnesite 5.1 room reverb (frame algorithm 3): four sources, each with
// its own level, position in the room, early-reflection colour and timing and levels, in blocks of
// ten from id 14. The trims' maxima bring the loudest source's level to at most 0 dB (+12.0 dB
// at most); positions are shown in the surround map for the 5.1 modes and in the front map for
// stereo. Range and list queries: any thread.
class ParamGroupMagnesite : public ParamGroupScape {
public:
    static constexpr int32_t ALGORITHM = 3;
    static constexpr int32_t SOURCES = 4;
    static constexpr int32_t SOURCE_BASE = 14;
    static constexpr int32_t SOURCE_STRIDE = 10;
    enum Id : int32_t {
        LO_COLOR = 0, HI_COLOR = 1, MASTER_DECAY = 2, REVERB_SIZE = 3, ER_TRIM = 4, REVERB_TRIM = 5, DRY_TRIM = 6,
        OUTPUT_MODE = 7, CENTER_CHANNEL = 8, DRY_SIGNAL = 9, DISTANCE_SIM = 10, OUT_LEVEL = 11,
        LOCATION_TYPE = 12, LISTENING_POS = 13, REV_LO_COLOR = 54, REV_MID_COLOR = 55, REV_HI_COLOR = 56,
        SURR_LO_COLOR = 57, SURR_MID_COLOR = 58, SURR_HI_COLOR = 59, CENTER_DECAY = 60, LFR_DECAY = 61,
        RFR_DECAY = 62, LSR_DECAY = 63, RSR_DECAY = 64, MOD_TYPE = 65, MOD_DEPTH = 66, MOD_RATE = 67,
    };
    // Offsets in a source's block.
    enum SourceId : int32_t {
        S_IN_LEVEL = 0, S_POSITION = 1, S_LO_COLOR = 2, S_HI_COLOR = 3, S_REVERB_POS = 4, S_ER_START = 5,
        S_ER_STOP = 6, S_ER_LEVEL = 7, S_REVERB_LEVEL = 8, S_DRY_LEVEL = 9,
    };
    static constexpr int32_t Of(int32_t source, int32_t offset) { return SOURCE_BASE + SOURCE_STRIDE * source + offset; }
    static constexpr int32_t TRIM_FLOOR = -24;   // half decibels: the loudest level counted no lower

    ParamGroupMagnesite(uint8_t type, uint8_t group);

    // ER Trim, Reverb Trim, Dry Trim: -5 times the loudest of their four source levels (no lower
    // than TRIM_FLOOR); the room's for Master Decay and Listening Pos.; else the row's.
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

    static std::span<const ParamRow> Rows();
};
