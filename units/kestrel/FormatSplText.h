#pragma once
#include <string>

// A sound-pressure level's text: "%.1f" of `value` with the kind's unit (0 none, 1 " dB(A)",
// 2 " dB(C)", 3 " dB SPL"), or "-.-" with that unit while the value is not above `limit`.
std::string FormatSplText(double value, double limit, int kind);
