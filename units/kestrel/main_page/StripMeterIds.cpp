#include "units/kestrel/main_page/StripMeterIds.h"

#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/main_page/ChannelLabelLayouts.h"
#include "units/kestrel/main_page/SpeakerLayout.h"

namespace kestrel {
namespace {

constexpr int32_t SETS = 3;
constexpr int32_t HEADPHONES = 3;

// The strips show a source's or a 7.1 set's sides before its backs.
constexpr int32_t kSidesFirst[LABEL_LETTERS] = {0, 1, 2, 3, 6, 7, 4, 5};
constexpr int32_t kInBases[SETS] = {54, 70, 86};
constexpr struct {
    int32_t base, count;
} kOutStrips[SETS + 1] = {{112, 8}, {120, 8}, {128, 4}, {136, 2}};

}  // namespace

StripIds InStripIds(int32_t source)
{
    StripIds s;
    const int32_t base = kInBases[source >= 0 && source < SETS ? source : 0];
    for (int32_t i = 0; i < STRIPS; ++i)
        s.ids[static_cast<size_t>(i)] = i < LABEL_LETTERS ? base + kSidesFirst[i] : base;
    s.count = LABEL_LETTERS;
    return s;
}

StripIds OutStripIds(int32_t set, int32_t format)
{
    StripIds s;
    if (set < 0 || set > HEADPHONES)
        return s;
    const int32_t base = kOutStrips[set].base;
    s.count = kOutStrips[set].count;
    const bool sidesFirst = set != HEADPHONES && LayoutFormat(format) == SET_7_1;
    for (int32_t i = 0; i < STRIPS; ++i) {
        int32_t id = base;
        if (!sidesFirst)
            id = base + i;
        else if (i < s.count)
            id = base + kSidesFirst[i];
        s.ids[static_cast<size_t>(i)] = id;
    }
    return s;
}

}  // namespace kestrel
