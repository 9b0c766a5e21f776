#pragma once
#include "device/multiband/MultibandEditorBall.h"

#include <cstdint>

// The editor of the Iolite multiband dynamics processor (frame algorithm 26): the five pages of
// the multiband kit, the band-gain strip, limiter, input/output and gain-correction meters, three
// fader pages and sixteen fader sub-pages, and the relabelling by the channel mode. UI thread only.
class AlgoIoliteBall : public MultibandEditorBall {
public:
    AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
};
