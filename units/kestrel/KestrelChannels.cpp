/*
 * Turns a kind, a format and a channel number into a display text, and tells which channels of a
 * speaker-set format are subwoofers and how many it has. The three public name functions differ in
 * the Form they hand to NameOf, which picks one entry from tables built at compile time and
 * returns one of its three texts. No state is kept, so the calls need no order. The set tables,
 * the cases of IsSubChannel and the channel counts each spell out the same layouts, so a change to
 * one has to be carried to the others.
 */
#include "units/kestrel/KestrelChannels.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace kestrel {
namespace {

// One channel's three names.
struct ChannelNames {
    // These dashes are the text of each place that Places leaves unfilled, and of kNone.
    const char* shortName = "-";
    const char* name = "-";
    const char* longName = "-";
};
using FormatChannels = std::array<ChannelNames, CHANNEL_PLACES>;

constexpr ChannelNames L{"L", "Left", "Left"};
constexpr ChannelNames R{"R", "Right", "Right"};
constexpr ChannelNames C{"C", "Center", "Center"};
constexpr ChannelNames LFE{"LFE", "LFE", "LFE"};
constexpr ChannelNames SUB{"Sub", "Sub", "Sub"};
constexpr ChannelNames SUB_L{"SbL", "Sub L", "Sub Left"};
constexpr ChannelNames SUB_R{"SbR", "Sub R", "Sub Right"};
constexpr ChannelNames BACK_L{"BL", "Back L", "Back Left"};
constexpr ChannelNames BACK_R{"BR", "Back R", "Back Right"};
constexpr ChannelNames SIDE_L{"SL", "Side L", "Side Left"};
constexpr ChannelNames SIDE_R{"SR", "Side R", "Side Right"};

// Copies the channels to the front and leaves the remaining places at their defaults. A list
// longer than CHANNEL_PLACES would index past the array, which stops the build because the tables
// are constant expressions.
constexpr FormatChannels Places(std::initializer_list<ChannelNames> channels)
{
    FormatChannels places{};
    size_t n = 0;
    for (const ChannelNames& c : channels)
        places[n++] = c;
    return places;
}

// The source formats' names; their short names are the eight source channels in every format.
constexpr FormatChannels kSourceShort = Places({L, R, C, LFE, BACK_L, BACK_R, SIDE_L, SIDE_R});
constexpr std::array<FormatChannels, SOURCE_FORMATS> kSource = {
    Places({C}),
    Places({L, R}),
    Places({L, R, C, LFE, BACK_L, BACK_R}),
    Places({L, R, C, LFE, BACK_L, BACK_R, SIDE_L, SIDE_R}),
};
constexpr std::array<FormatChannels, SET_FORMATS> kSet = {
    Places({C}),
    Places({L, R}),
    Places({L, R, SUB}),
    Places({L, R, SUB_L, SUB_R}),
    Places({L, R, C, SUB, BACK_L, BACK_R}),
    Places({L, R, C, SUB_L, SUB_R, BACK_L, BACK_R}),
    Places({L, R, C, SUB, BACK_L, BACK_R, SIDE_L, SIDE_R}),
};
constexpr ChannelNames kNone{};
constexpr ChannelNames kEmpty{"", "", ""};

enum class Form { SHORT, NAME, LONG };

const char* NameOf(int32_t kind, int32_t format, int32_t channel, Form form)
{
    const ChannelNames* names = &kNone;
    // Tested before the format and the channel, so a negative kind gives the empty text even when
    // those are out of range too.
    if (kind < 0)
        names = &kEmpty;
    else if (kind <= CHANNEL_KIND_SET && format >= 0 && channel >= 0 && channel < CHANNEL_PLACES) {
        if (kind == CHANNEL_KIND_SOURCE) {
            // The short name ignores the format: source format 0, channel 0 has the short name
            // "L", while its other two names come from the Mono table and read "Center".
            const FormatChannels& table = form == Form::SHORT ? kSourceShort
                                                              : kSource[static_cast<size_t>(std::min(format, SOURCE_FORMATS - 1))];
            names = &table[static_cast<size_t>(channel)];
        } else {
            names = &kSet[static_cast<size_t>(std::min(format, SET_FORMATS - 1))][static_cast<size_t>(channel)];
        }
    }
    switch (form) {
    case Form::SHORT:
        return names->shortName;
    case Form::NAME:
        return names->name;
    case Form::LONG:
        // LONG leaves the switch for the return below it, so the function ends in a return on each
        // path.
        break;
    }
    return names->longName;
}

}  // namespace

bool IsSubChannel(int32_t format, int32_t channel)
{
    switch (format) {
    case SET_2_1:
        return channel == 2;
    case SET_2_2:
        return channel == 2 || channel == 3;
    case SET_5_1:
    case SET_7_1:
        return channel == 3;
    case SET_5_2:
        return channel == 3 || channel == 4;
    default:
        return false;
    }
}

int32_t GetFormatChannelCount(int32_t format)
{
    // Indexed by the SET_ numbers. Source formats are numbered differently: 2 is 5.1 there but 2.1
    // here, and gives 3.
    constexpr int32_t kCounts[SET_FORMATS] = {1, 2, 3, 4, 6, 7, 8};
    return format >= 0 && format < SET_FORMATS ? kCounts[format] : 1;
}

const char* GetChannelShortName(int32_t kind, int32_t format, int32_t channel)
{
    return NameOf(kind, format, channel, Form::SHORT);
}

const char* GetChannelName(int32_t kind, int32_t format, int32_t channel)
{
    return NameOf(kind, format, channel, Form::NAME);
}

const char* GetChannelLongName(int32_t kind, int32_t format, int32_t channel)
{
    return NameOf(kind, format, channel, Form::LONG);
}

}  // namespace kestrel
