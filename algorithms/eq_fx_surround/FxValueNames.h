#pragma once
#include "device/params/SharedValueNames.h"

// Value names the delay, chorus and phaser groups share, indexed by the value itself (one copy per
// file that uses them: the table checks compare their addresses at compile time).

// Third-octave steps from 20 Hz (value 0) to 16.0 kHz (29), then "Flat" (30). Static: a reference
// at namespace scope would otherwise be one symbol shared by every file.
static constexpr const auto& kFxFrequencyNames = kThirdOctaveNames;

// Modulation speeds, twelve steps per decade from 0.1 Hz (value 0) to 10 Hz (40).
constexpr const char* const kFxSpeedNames[] = {
    "0.100 Hz", "0.112 Hz", "0.125 Hz", "0.141 Hz", "0.160 Hz", "0.180 Hz", "0.200 Hz", "0.224 Hz", "0.250 Hz",
    "0.280 Hz", "0.316 Hz", "0.350 Hz", "0.400 Hz", "0.448 Hz", "0.500 Hz", "0.560 Hz", "0.630 Hz", "0.710 Hz",
    "0.800 Hz", "0.900 Hz", "1.000 Hz", "1.120 Hz", "1.250 Hz", "1.410 Hz", "1.600 Hz", "1.800 Hz", "2.000 Hz",
    "2.240 Hz", "2.500 Hz", "2.800 Hz", "3.160 Hz", "3.500 Hz", "4.000 Hz", "4.480 Hz", "5.000 Hz", "5.600 Hz",
    "6.300 Hz", "7.100 Hz", "8.000 Hz", "9.000 Hz", "10.000 Hz",
};

constexpr const char* const kFxOffOn[] = {"Off", "On"};
constexpr const char* const kFxLfoPhases[] = {"0°", "90°", "180°"};
constexpr const char* const kFxFeedbackHiCut[] = {"1 kHz", "2 kHz", "4 kHz", "8 kHz", "Flat"};
constexpr const char* const kFxFeedbackLoCut[] = {"Off", "100 Hz", "200 Hz", "400 Hz", "800 Hz"};

// The units a pitch shifter shows its pitch values in.
constexpr const char* const kFxPitchUnitNames[] = {"Cent", "Semitone", "Percent"};
