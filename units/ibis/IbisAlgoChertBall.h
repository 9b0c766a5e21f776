#pragma once
#include "algorithms/reverb/AlgoChertBall.h"

#include <cstdint>

// The editor of an Ibis engine (0..2), which runs the Chert reverb: the frame's Chert editor over
// the engine's own parameters (preset type e + 3, group 8, the module base's ids), with "Link" on
// the Grid page, no grab switch beside the square, the touched parameter selecting a pair by its id
// alone, the preset name in group 9 from base + 1 to base + 8 and the meters of router module 2
// (inputs 16e + 1.., outputs 16e + 9..). UI thread only.
class IbisAlgoChertBall : public AlgoChertBall {
public:
    static constexpr int32_t ALGORITHM = 8;
    static constexpr uint8_t GROUP = 8;
    static constexpr uint8_t NAME_GROUP = 9;
    static constexpr int16_t METER_MODULE = 2;
    static constexpr int16_t NAME_CHARACTERS = 31;

    explicit IbisAlgoChertBall(int32_t engine);
    ~IbisAlgoChertBall() override;

    // The name's eight parameters: first + 7.
    int32_t GetNameLastParamId() override;
};
