#pragma once
#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"
#include "algorithms/eq_fx_surround/MuteSoloMatrix.h"
#include "algorithms/eq_fx_surround/ReferenceLevelControl.h"

#include <cstdint>

// The editor of the Citrine 5.1 toolbox (frame algorithm 8): the Main (mute and solo), Format,
// Bass, Level, Trim and Calib. pages, input, limiter and output meters, two fader pages, and fader
// checks that follow the generator type, LFE mode, output format and reference selection. UI
// thread only.
class AlgoCitrineBall : public AlgoToolboxBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_FORMAT, TAB_BASS, TAB_LEVEL, TAB_TRIM, TAB_CALIB };

    AlgoCitrineBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoCitrineBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    MuteSoloMatrix& Matrix() { return m_matrix; }
    ReferenceLevelControl& Levels() { return m_levels; }

private:
    MuteSoloMatrix m_matrix;
    ReferenceLevelControl m_levels;
};
