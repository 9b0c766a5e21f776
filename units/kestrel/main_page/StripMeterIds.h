#pragma once
#include <array>
#include <cstdint>

// The meter ids of the main page's input and output strips: a source's or a set's channels, a 7.1
// set's sides before its backs, and how many strips show a bar.
namespace kestrel {

constexpr int32_t STRIPS = 16;
struct StripIds {
    std::array<int32_t, STRIPS> ids{};
    int32_t count = 0;   // strips with a bar
};
// The input strip's ids for source 0..2 (another source reads as 0).
StripIds InStripIds(int32_t source);
// The output strip's ids for set 0..2 or the headphones (3) with the set's format; a set above 3
// shows nothing.
StripIds OutStripIds(int32_t set, int32_t format);

}  // namespace kestrel
