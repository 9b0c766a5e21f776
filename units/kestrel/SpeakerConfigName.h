#pragma once
#include <cstdint>

// The names of the speaker-set formats ("Set Format", 0..6) as the pages show them: "Mono",
// "Stereo, No Sub" .. "7 Ch, 1 Sub"; an empty text for a value outside.
const char* SpeakerConfigName(int32_t format);

constexpr int32_t SPEAKER_CONFIG_COUNT = 7;
