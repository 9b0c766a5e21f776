#pragma once
#include "device/eq/EqBandList.h"

#include <cstdint>
#include <span>

// The room EQ of one speaker-set channel as its graph draws it: five bands from the channel's 20
// band parameters in id order (per band its Filter, Freq., Gain and on switch), at 96 kHz on the
// first 240 points of the curve's grid. An off band is unity whatever its gain; a bell takes the
// octave width its filter value names, a shelf is low on band 1 and high on the others, a cut is a
// high-pass on band 1 and a low-pass on the others (both cut values draw alike).
constexpr int32_t KESTREL_EQ_BANDS = 5;
constexpr int32_t KESTREL_EQ_BAND_PARAMS = 4 * KESTREL_EQ_BANDS;
constexpr int32_t KESTREL_EQ_POINTS = 240;
constexpr double KESTREL_EQ_SAMPLE_RATE = 96000.0;

EqBandList KestrelEqBands(std::span<const int32_t, KESTREL_EQ_BAND_PARAMS> values);

// The octave width of a bell's filter value (0..16); 1 outside.
double KestrelEqBellWidth(int32_t filter);
// The short name of a filter value ("0.10 Oct" .. "4.00 Oct", "Shelf3" .. "Shelf12", "Bessel",
// "Butterw"); an empty text outside 0..22.
const char* KestrelEqFilterName(int32_t filter);
