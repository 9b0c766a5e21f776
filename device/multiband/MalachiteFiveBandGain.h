#pragma once
#include <cstdint>

// The static gain of one band of the down-mix processor's five-band compressor in eighths of a
// dB, from its gain and threshold in dB, its ratio value (0..22) and the DXP mode (0 off). The
// processor shares the band-gain table of the multiband dynamics processor. A ratio value outside
// 0..22 gives 0. Any thread.
float MalachiteFiveBandGain(float gainDb, float thresholdDb, int32_t ratio, int32_t dxp);
