#pragma once
#include <cstdint>

// The channels of the Kestrel's formats. Kind 0 is a source format (0 Mono, 1 Stereo, 2 5.1,
// 3 7.1), kind 1 a speaker-set format (0 Mono, 1 Stereo, 2 2.1, 3 2.2, 4 5.1, 5 5.2, 6 7.1, with
// 1, 2, 3, 4, 6, 7 and 8 channels).
//
// The names come from one table of 16 places per kind and format. A format above the kind's last
// is taken as the last; a negative format or channel, a channel above 15 or a kind above 1 gives
// place 15 of the speaker-set table, "-"; a negative kind gives an empty text; the places past a
// format's channels read "-". The texts are constant and live as long as the program.
namespace kestrel {

enum : int32_t { CHANNEL_KIND_SOURCE = 0, CHANNEL_KIND_SET = 1 };
enum : int32_t {
    SET_MONO = 0, SET_STEREO = 1, SET_2_1 = 2, SET_2_2 = 3, SET_5_1 = 4, SET_5_2 = 5, SET_7_1 = 6,
    SET_FORMATS = 7,
};
constexpr int32_t SOURCE_FORMATS = 4;
constexpr int32_t CHANNEL_PLACES = 16;

// A subwoofer channel of speaker-set format `format`: 2.1 channel 2; 2.2 channels 2 and 3; 5.1 and
// 7.1 channel 3; 5.2 channels 3 and 4.
bool IsSubChannel(int32_t format, int32_t channel);
// The channels of speaker-set format `format`; 1 for Mono and any value outside the formats.
int32_t GetFormatChannelCount(int32_t format);

// "L", "R", "SbL", "Sub" ...; kind 0 names all eight source channels in every format.
const char* GetChannelShortName(int32_t kind, int32_t format, int32_t channel);
// "Left", "Back L", "Sub R" ...
const char* GetChannelName(int32_t kind, int32_t format, int32_t channel);
// "Left", "Back Left", "Sub Right" ...
const char* GetChannelLongName(int32_t kind, int32_t format, int32_t channel);

}  // namespace kestrel
