/*
 * Looks a format number up in a fixed table, checking the range first so that the index stays
 * inside.
 */
#include "units/kestrel/SpeakerConfigName.h"

namespace {

constexpr const char* kNames[SPEAKER_CONFIG_COUNT] = {
    "Mono", "Stereo, No Sub", "Stereo, 1 Sub", "Stereo, 2 Subs", "5 Ch, 1 Sub", "5 Ch, 2 Subs", "7 Ch, 1 Sub",
};

}  // namespace

const char* SpeakerConfigName(int32_t format)
{
    return format >= 0 && format < SPEAKER_CONFIG_COUNT ? kNames[format] : "";
}
