#pragma once
#include <cstdint>
#include <string>

// The text of a step of the fine 1024-step frequency grid (EqCurveFine::EqFineFrequency): tenths of
// a hertz below 125 Hz, whole hertz below 1 kHz, tens below 16 kHz, hundreds above ("1300 Hz").
// A step outside 0..1023 reads as the number.
std::string FormatFineFreq(int32_t index);
