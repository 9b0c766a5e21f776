#pragma once
#include <cstdint>

// The unit's calibration interface: system ids (preset type 0, group 1) that the calibration wizard
// writes to start and stop the unit's measurements and that the unit reports its progress and
// results in. Channel c is 0..7, sub i 0..1 (the format's first and second sub channel), point j
// 0..2, set s 0..2. Gains are in 0.05 dB, times of flight and delays in 0.01 ms.
namespace kestrel {

constexpr uint8_t CAL_SYSTEM_TYPE = 0, CAL_SYSTEM_GROUP = 1;

constexpr int32_t CAL_LEVEL_RUN = 11137;       // 1 runs the level and delay measurement; the unit clears it
constexpr int32_t CAL_ABORT = 11141;           // 1 asks for an abort; the unit clears it when done
constexpr int32_t CAL_APPLY = 11142;           // 1 applies the results; the unit clears it when done
constexpr int32_t CAL_MEASURE_GAIN = 11223;    // the measurement in progress
constexpr int32_t CAL_SUB_RUN = 11240;         // 1 runs the sub measurement, 0 cancels; the unit clears it
constexpr int32_t CAL_SUB_NEXT = 11241;        // 1 measures the next point

// Status words: 0 not measured, 1 in progress, 2 done, 3 failed.
enum : int32_t { CAL_NOT_MEASURED = 0, CAL_IN_PROGRESS = 1, CAL_DONE = 2, CAL_FAILED = 3 };

constexpr int32_t CalWizardActive(int32_t set) { return 11138 + set; }
constexpr int32_t CalChStatus(int32_t c) { return 11143 + 5 * c; }
constexpr int32_t CalChInverted(int32_t c) { return 11144 + 5 * c; }
constexpr int32_t CalChDistance(int32_t c) { return 11145 + 5 * c; }
constexpr int32_t CalChGain(int32_t c) { return 11146 + 5 * c; }
constexpr int32_t CalChDelay(int32_t c) { return 11147 + 5 * c; }
constexpr int32_t CalSubPointStatus(int32_t i, int32_t j) { return 11183 + 20 * i + 5 * j; }
constexpr int32_t CalSubPointGain(int32_t i, int32_t j) { return CalSubPointStatus(i, j) + 3; }
constexpr int32_t CalSubResultStatus(int32_t i) { return 11198 + 20 * i; }
constexpr int32_t CalSubResultGain(int32_t i) { return CalSubResultStatus(i) + 3; }
constexpr int32_t CalChSize(int32_t c) { return 11224 + c; }    // 0 Small, 1 Medium, 2 Large
constexpr int32_t CalChPhase(int32_t c) { return 11232 + c; }   // main: 1 inverts; sub: degrees

}  // namespace kestrel
