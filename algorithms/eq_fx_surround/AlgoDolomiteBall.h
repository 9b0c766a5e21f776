#pragma once
#include "algorithms/eq_fx_surround/AlgoUpmixBall.h"
#include "algorithms/eq_fx_surround/UpmixContourView.h"

#include <cstdint>

// The editor of the Dolomite up-mixer (frame algorithm 25, stereo in, 5.1 out): Main, Center,
// Surround, Delay and Output pages, stereo input and 5.1 output meters, three fader pages and the
// band buttons' sub-pages. UI thread only.
class AlgoDolomiteBall : public AlgoUpmixBall {
public:
    using EqViewBall = UpmixContourView;
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_CENTER, TAB_SURROUND, TAB_DELAY, TAB_OUTPUT };

    AlgoDolomiteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoDolomiteBall() override;
};
