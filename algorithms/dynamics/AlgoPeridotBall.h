#pragma once
#include "device/multiband/MultibandEditorBall.h"

#include <cstdint>

// The editor of the Peridot multiband processor (frame algorithm 37): the multiband kit's pages as
// the Iolite editor has them, with a Loudn. page without the loudness measure, the "All" sets one
// id higher, a Limit page of thresholds over emphasis and high-frequency offset, and the small
// two-strip section lettered by the channel mode. UI thread only.
class AlgoPeridotBall : public MultibandEditorBall {
public:
    AlgoPeridotBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
