#pragma once
#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"

#include <cstdint>

// The editor of the Citrine 5.1 toolbox (frame algorithm 8): the Main, Format, Bass, Level, Trim
// and Calib. pages, input, limiter and output meters, two fader pages, and fader checks that
// follow the generator type, LFE mode, output format and reference selection. UI thread only.
class AlgoCitrineBall : public AlgoToolboxBall {
public:
    AlgoCitrineBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoCitrineBall() override;
};
