#pragma once
#include <cstdint>

// The speaker view's room drawing and speaker buttons per set format. A set format above 6 lays
// out as 7.1; a negative one shows nothing.
namespace kestrel {

constexpr int32_t SPEAKER_BUTTONS = 13;
constexpr int32_t NO_CHANNEL = -1;
// Channel of speaker button `button` in set format `format`, or NO_CHANNEL.
int32_t SpeakerChannel(int32_t format, int32_t button);
// The room drawing shown for a format (237, 238 or 240); 0 for none.
int32_t RoomImageOf(int32_t format);
// The format a set's layout is drawn with: above 6 is 7.1, negative -1 (nothing shown).
int32_t LayoutFormat(int32_t format);

}  // namespace kestrel
