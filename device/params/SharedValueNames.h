#pragma once
#include <cstdint>

// Value names that several algorithms' tables share, indexed by the value itself (one copy per
// file that uses them: the table checks compare their addresses at compile time).

// Third-octave steps from 20 Hz (value 0) to 16.0 kHz (29), then "Flat" (30).
constexpr const char* const kThirdOctaveNames[] = {
    "20 Hz",    "25 Hz",    "32 Hz",    "40 Hz",    "50 Hz",    "63 Hz",    "80 Hz",    "100 Hz",
    "125 Hz",   "160 Hz",   "200 Hz",   "250 Hz",   "315 Hz",   "400 Hz",   "500 Hz",   "630 Hz",
    "800 Hz",   "1.00 kHz", "1.25 kHz", "1.60 kHz", "2.00 kHz", "2.50 kHz", "3.15 kHz", "4.00 kHz",
    "5.00 kHz", "6.30 kHz", "8.00 kHz", "10.0 kHz", "12.5 kHz", "16.0 kHz", "Flat",
};

// Room sizes in tenth-decade steps from 0.040 (value 0) to 4.000 (20).
constexpr const char* const kRoomSizeNames[] = {
    "0.040", "0.050", "0.063", "0.080", "0.100", "0.125", "0.160", "0.200", "0.250", "0.316", "0.400",
    "0.500", "0.630", "0.800", "1.000", "1.250", "1.600", "2.000", "2.500", "3.160", "4.000",
};

constexpr const char* const kOffOnNames[] = {"Off", "On"};

// Release times of the limiters and the sibilance reducer, from 20 ms to 7.0 s.
constexpr const char* const kReleaseTimeNames[] = {"20 ms",  "30 ms",  "50 ms",  "70 ms", "100 ms", "140 ms",
                                                   "200 ms", "300 ms", "500 ms", "700 ms", "1.0 s",  "1.4 s",
                                                   "2.0 s",  "3.0 s",  "5.0 s",  "7.0 s"};

// Crossover frequencies: "Off" (value 0), then third-octave steps from 25 Hz (1) to 16.0 kHz (29).
constexpr const char* const kCrossoverNames[] = {
    "Off", "25 Hz", "32 Hz", "40 Hz", "50 Hz", "63 Hz", "80 Hz", "100 Hz", "125 Hz", "160 Hz",
    "200 Hz", "250 Hz", "315 Hz", "400 Hz", "500 Hz", "630 Hz", "800 Hz", "1.00 kHz", "1.25 kHz", "1.60 kHz",
    "2.00 kHz", "2.50 kHz", "3.15 kHz", "4.00 kHz", "5.00 kHz", "6.30 kHz", "8.00 kHz", "10.0 kHz", "12.5 kHz",
    "16.0 kHz"};

// Expander and compressor ratios of the multiband dynamics, "Off" (value 0) to infinity (22).
constexpr const char* const kExpanderRatioNames[] = {
    "Off", "1 : 1.03", "1 : 1.06", "1 : 1.12", "1 : 1.18", "1 : 1.25", "1 : 1.32", "1 : 1.4", "1 : 1.5", "1 : 1.6",
    "1 : 1.7", "1 : 1.8", "1 : 1.9", "1 : 2.0", "1 : 2.5", "1 : 3.2", "1 : 4.0", "1 : 5.6", "1 : 8.0", "1 : 16",
    "1 : 32", "1 : 64", "1 : Infinity"};
constexpr const char* const kCompressorRatioNames[] = {
    "Off", "1.03 : 1", "1.06 : 1", "1.12 : 1", "1.18 : 1", "1.25 : 1", "1.32 : 1", "1.4 : 1", "1.5 : 1", "1.6 : 1",
    "1.7 : 1", "1.8 : 1", "1.9 : 1", "2.0 : 1", "2.5 : 1", "3.2 : 1", "4.0 : 1", "5.6 : 1", "8.0 : 1", "16 : 1",
    "32 : 1", "64 : 1", "Infinity : 1"};

// The brick-wall limiters' profiles from -3 (PROFILE_FIRST) to 3: the three middle values are one.
constexpr int32_t PROFILE_FIRST = -3;
constexpr const char* const kProfileNames[] = {"Dynamic", "Soft", "Universal", "Universal", "Universal", "Loud",
                                               "Voice"};
