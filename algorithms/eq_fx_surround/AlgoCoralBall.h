#pragma once
#include "algorithms/eq_fx_surround/AlgoToolboxBall.h"

#include <cstdint>

// The editor of the Coral eight-channel toolbox (frame algorithm 28): Citrine's body on Coral's
// ids, with the Main page of the 5.1 and 7 & 8 groups and a Solo page. UI thread only.
class AlgoCoralBall : public AlgoToolboxBall {
public:
    AlgoCoralBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoCoralBall() override;

};
