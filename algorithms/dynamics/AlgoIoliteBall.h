#pragma once
#include "device/multiband/MultibandEditorBall.h"

#include <cstdint>

// The editor of the Iolite multiband dynamics processor (frame algorithm 26): the five pages of
// the multiband kit, the band-gain strip, limiter, input/output and gain-correction meters, three
// fader pages and sixteen fader sub-pages, and the relabelling by the channel mode. UI thread only.
class AlgoIoliteBall : public MultibandEditorBall {
public:
    // Sub-pages 0..4 name channel A's EQ; the editor moves them to the channel the EQ page selects.
    static constexpr FaderRow FADER_SUB_PAGES[] = {
        {66, 74, 78, FADER_NONE, FADER_NONE, FADER_NONE},
        {67, 75, 79, FADER_NONE, FADER_NONE, FADER_NONE},
        {65, 73, 77, FADER_NONE, FADER_NONE, FADER_NONE},
        {66, 67, 65, FADER_NONE, FADER_NONE, FADER_NONE},
        {74, 75, 73, 78, 79, 77},
        {14, 19, 24, 29, 34, 124},
        {15, 20, 25, 30, 35, 125},
        {16, 21, 26, 31, 36, 126},
        {17, 22, 27, 32, 37, 127},
        {18, 23, 28, 33, 38, 128},
        {39, 44, 49, 54, 59, 129},
        {40, 45, 50, 55, 60, 130},
        {41, 46, 51, 56, 61, 131},
        {42, 47, 52, 57, 62, 132},
        {43, 48, 53, 58, 63, 133},
        {5, 6, 7, 8, FADER_NONE, FADER_NONE},
    };
    // Second-channel ids without a second channel, the second limiter while linked, the second
    // output fader in the stereo modes.
    static constexpr MultibandFaderRule FADER_DROPS[] = {
        {1, 1, MultibandFaderDrop::MODE_4_5},       {10, 10, MultibandFaderDrop::MODE_NOT_1},
        {39, 63, MultibandFaderDrop::MODE_0_4_5},   {82, 84, MultibandFaderDrop::MODE_0_4_5},
        {90, 92, MultibandFaderDrop::MODE_0_4_5},   {94, 96, MultibandFaderDrop::MODE_0_4_5},
        {106, 106, MultibandFaderDrop::MODE_0_4_5}, {129, 133, MultibandFaderDrop::MODE_0_4_5},
        {109, 109, MultibandFaderDrop::LINKED},     {111, 111, MultibandFaderDrop::LINKED},
        {115, 115, MultibandFaderDrop::MODE_0_2},
    };

    AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
