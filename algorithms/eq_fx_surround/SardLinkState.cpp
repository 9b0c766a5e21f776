/*
 * Answers what an eight-channel editor should show for a given setting of six link switches: name
 * prefixes, buttons, tabs, channel labels, and which channel leads another. Read takes a snapshot
 * of the switches from the device, and the queries work from that copy and constant tables, so a
 * caller must read again after a switch changes. The link mode picks the table or set; the main
 * link and the pair's own switch then refine the answer.
 */
#include "algorithms/eq_fx_surround/SardLinkState.h"

#include "device/DeviceBaseBall.h"

namespace {

using S = SardLinkState;

constexpr int32_t CENTER = 2;
constexpr int32_t LFE = 3;
constexpr int32_t FIRST_EQ_OFFSET = 5;

// Name prefixes of a channel's level/delay ids and of its EQ ids, by link mode; `linked` is the
// prefix while switch `link` is on (`exact`: reads exactly 1, else any value but 0).
struct Prefix {
    const char* plain;
    const char* linked = nullptr;   // null: the switch changes nothing
    int32_t link = -1;
    bool exact = false;
};
struct ChannelPrefixes {
    Prefix stereoTrim, stereoEq, surroundTrim, surroundEq;
};
// In a pair the first channel takes the joint name and the second keeps its own. In 5.1 channel 3
// is the centre and has no partner, so its name depends on the main link instead.
constexpr ChannelPrefixes kPrefixes[S::CHANNELS] = {
    {{"Ch.1 ", "Ch.1&2 ", S::LINK_1_2}, {"Ch.1 ", "Ch.1&2 ", S::LINK_1_2},
     {"L Front ", "Front ", S::LINK_1_2}, {"L Fr ", "Fr ", S::LINK_1_2}},
    {{"Ch.2 "}, {"Ch.2 "}, {"R Front "}, {"R Fr "}},
    // Channel 3's EQ: the pair's or the main channels' EQ goes without a prefix.
    {{"Ch.3 ", "Ch.3&4 ", S::LINK_3_4, true}, {"Ch.3 ", "", S::LINK_3_4, true},
     {"Center ", "Main ", S::LINK_MAIN, true}, {"", "Main ", S::LINK_MAIN, true}},
    {{"Ch.4 "}, {"Ch.4 "}, {"LFE "}, {"LFE "}},
    {{"Ch.5 ", "Ch.5&6 ", S::LINK_5_6}, {"Ch.5 ", "Ch.5&6 ", S::LINK_5_6},
     {"L Surr. ", "Surr. ", S::LINK_5_6}, {"L Surr. ", "Surr. ", S::LINK_5_6}},
    {{"Ch.6 "}, {"Ch.6 "}, {"R Surr. "}, {"R Surr. "}},
    {{"Ch.7 ", "Ch.7&8 ", S::LINK_7_8}, {"Ch.7 ", "Ch.7&8 ", S::LINK_7_8},
     {"Ch.7 ", "Ch.7&8 ", S::LINK_7_8}, {"Ch.7 ", "Ch.7&8 ", S::LINK_7_8}},
    {{"Ch.8 "}, {"Ch.8 "}, {"Ch.8 "}, {"Ch.8 "}},
};

// By column, then mode. A switch can move: Link 1 & 2 is column 0 in 4 Stereo but column 1, as
// Front, in 5.1, where column 0 holds Main and Link 3 & 4 has no button.
constexpr S::LinkButton kLinkButtons[S::LINK_COLUMNS][2] = {
    {{S::LINK_1_2, "1&2"}, {S::LINK_MAIN, "Main"}},
    {{S::LINK_3_4, "3&4"}, {S::LINK_1_2, "Front"}},
    {{S::LINK_5_6, "5&6"}, {S::LINK_5_6, "Surr."}},
    {{S::LINK_7_8, "7&8"}, {S::LINK_7_8, "7&8"}},
};

constexpr S::Texts kBypassTexts[2][S::CHANNELS] = {
    {{"Ch.1", ""}, {"Ch.2", ""}, {"Ch.3", ""}, {"Ch.4", ""}, {"Ch.5", ""}, {"Ch.6", ""}, {"Ch.7", ""}, {"Ch.8", ""}},
    {{"Left", "Front"}, {"Right", "Front"}, {"Center", ""}, {"LFE", ""}, {"Left", "Sur."}, {"Right", "Sur."},
     {"Ch.7", ""}, {"Ch.8", ""}},
};
// The first button of a pair while the pair is linked, by mode.
constexpr S::Texts kLinkedPairTexts[2][4] = {
    {{"Ch.1&2", ""}, {"Ch.3&4", ""}, {"Ch.5&6", ""}, {"Ch.7&8", ""}},
    {{"L&R", "Front"}, {"", ""}, {"L&R", "Sur."}, {"Ch.7&8", ""}},
};

// Title, first channel and channel count. In the surround set the LFE comes after Surr., so an
// index there is no pair number; the fifth stereo entry is filler.
constexpr S::SubPage kSubPages[2][5] = {
    {{"Ch.1&2", 0, 2}, {"Ch.3&4", 2, 2}, {"Ch.5&6", 4, 2}, {"Ch.7&8", 6, 2}, {"", 0, 0}},
    {{"Front", 0, 2}, {"Center", 2, 1}, {"Surr.", 4, 2}, {"LFE", 3, 1}, {"Ch.7&8", 6, 2}},
};

// By channel: "4 Stereo", "5.1, 7 & 8", main channels linked.
constexpr const char* kEqChannelNames[S::CHANNELS][3] = {
    {"Ch.1", "L Fr", ""}, {"Ch.2", "R Fr", ""}, {"Ch.3", "Ctr", "Main"}, {"Ch.4", "LFE", "LFE"},
    {"Ch.5", "L Sr", ""}, {"Ch.6", "R Sr", ""}, {"Ch.7", "Ch.7", "Ch.7"}, {"Ch.8", "Ch.8", "Ch.8"},
};
constexpr const char* kChannelLabels[2][S::CHANNELS] = {
    {"1", "2", "3", "4", "5", "6", "7", "8"},
    {"L", "R", "C", "LFE", "SL", "SR", "7", "8"},
};

bool ValidSubPage(int32_t set, int32_t index)
{
    return (set == S::STEREO_SET || set == S::SURROUND_SET) && index >= 0 && index < S::SET_SIZE[set];
}

}  // namespace

SardLinkState::SardLinkState(const std::array<int32_t, LINK_COUNT>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        m_values[i] = static_cast<int16_t>(values[i]);
}

SardLinkState SardLinkState::Read(DeviceBaseBall* device, uint8_t type, uint8_t group)
{
    // Link i is parameter i. With a null device the values stay 0, which means 4 Stereo with
    // nothing linked.
    std::array<int32_t, LINK_COUNT> values{};
    for (int32_t i = 0; device && i < LINK_COUNT; ++i)
        values[static_cast<size_t>(i)] = device->GetParamValue(type, group, i);
    return SardLinkState(values);
}

int32_t SardLinkState::Value(int32_t link) const
{
    return link >= 0 && link < LINK_COUNT ? m_values[static_cast<size_t>(link)] : 0;
}

// With the main channels linked in 5.1, channels 0, 1, 4 and 5 follow the centre, 2, ahead of
// their own pair switches; 7 depends on Link 7 & 8 alone, and the LFE follows nothing in 5.1. The
// channel returned leads itself, so one lookup is enough.
int32_t SardLinkState::Leader(int32_t n) const
{
    const bool main = Surround() && Value(LINK_MAIN) > 0;
    switch (n) {
    case 0:
    case 4: return main ? CENTER : n;
    case 1: return main ? CENTER : Value(LINK_1_2) > 0 ? 0 : n;
    case 3: return !Surround() && Value(LINK_3_4) > 0 ? CENTER : n;
    case 5: return main ? CENTER : Value(LINK_5_6) > 0 ? 4 : n;
    case 7: return Value(LINK_7_8) > 0 ? 6 : n;
    default: return n;
    }
}

int32_t SardLinkState::ChannelOf(int32_t id)
{
    if (id < FIRST_CHANNEL_ID || id >= PARAM_COUNT)
        return -1;
    return (id - FIRST_CHANNEL_ID) / CHANNEL_SIZE;
}

bool SardLinkState::IsTrimId(int32_t id)
{
    if (ChannelOf(id) < 0)
        return false;
    const int32_t offset = (id - FIRST_CHANNEL_ID) % CHANNEL_SIZE;
    return offset >= 1 && offset < FIRST_EQ_OFFSET;
}

const char* SardLinkState::NamePrefix(int32_t id) const
{
    const int32_t channel = ChannelOf(id);
    // Link ids have no channel and share the early return with the bypass, which also keeps -1
    // from indexing kPrefixes.
    const int32_t offset = channel < 0 ? 0 : (id - FIRST_CHANNEL_ID) % CHANNEL_SIZE;
    if (offset == 0)
        return "";
    const ChannelPrefixes& p = kPrefixes[channel];
    const bool eq = offset >= FIRST_EQ_OFFSET;
    const Prefix& prefix = Surround() ? (eq ? p.surroundEq : p.surroundTrim) : (eq ? p.stereoEq : p.stereoTrim);
    if (!prefix.linked)
        return prefix.plain;
    const int32_t v = Value(prefix.link);
    // Id 53 is channel index 2, offset 5, an EQ id: in 5.1 it gets "Main " when the main link is
    // exactly 1 and no prefix otherwise, so a value of 2 counts as off here.
    return (prefix.exact ? v == 1 : v != 0) ? prefix.linked : prefix.plain;
}

SardLinkState::LinkButton SardLinkState::LinkButtonOf(int32_t column, int32_t mode)
{
    if (column < 0 || column >= LINK_COLUMNS)
        return LinkButton{-1, ""};
    return kLinkButtons[column][mode == 0 ? 0 : 1];
}

bool SardLinkState::LinkButtonShown(int32_t column, int32_t mode) const
{
    if (column < 0 || column >= LINK_COLUMNS || (mode != 0) != Surround())
        return false;
    if (!Surround())
        return true;
    // "Front" and "Surr." go while the main channels are linked.
    return column == 0 || column == 3 || Value(LINK_MAIN) == 0;
}

SardLinkState::Shown SardLinkState::BypassButton(int32_t channel) const
{
    if (channel < 0 || channel >= CHANNELS)
        return Shown{false, {"", ""}};
    const int32_t m = Surround() ? 1 : 0;
    const Texts own = kBypassTexts[m][channel];
    // With the main channels linked, the centre's is the one button left among channels 0 to 5,
    // while 6 and 7 still go by their own switch.
    if (MainLinked()) {
        switch (channel) {
        case CENTER: return Shown{true, {"Main", ""}};
        case 6: return Shown{true, {Value(LINK_7_8) != 0 ? "Ch.7&8" : "Ch.7", ""}};
        case 7: return Shown{Value(LINK_7_8) == 0, own};
        default: return Shown{false, own};
        }
    }
    const int32_t pair = channel / 2;
    // In "5.1, 7 & 8" the centre and the LFE are no pair, and "Front" is the first pair's switch.
    constexpr int32_t kSurroundPairLink[4] = {LINK_1_2, -1, LINK_5_6, LINK_7_8};
    // In 4 Stereo the pair number is added to LINK_1_2, so the four pair switches must stay
    // consecutive. In 5.1 channel 5 is in pair 2: with Link 5 & 6 on, its button goes and channel
    // 4 reads "L&R", "Sur.".
    const int32_t link = m == 0 ? LINK_1_2 + pair : kSurroundPairLink[pair];
    const bool pairLinked = link >= 0 && Value(link) != 0;
    if (channel % 2 == 0)
        return Shown{true, pairLinked ? kLinkedPairTexts[m][pair] : own};
    return Shown{!pairLinked, own};
}

SardLinkState::SubPage SardLinkState::SubPageOf(int32_t set, int32_t index)
{
    return ValidSubPage(set, index) ? kSubPages[set][index] : SubPage{"", 0, 0};
}

const char* SardLinkState::TabTitle(int32_t set, int32_t index) const
{
    if (set == SURROUND_SET && index == MAIN_SUB_PAGE && MainLinked())
        return "Main";
    return SubPageOf(set, index).title;
}

bool SardLinkState::TabShown(int32_t set, int32_t index) const
{
    if (!ValidSubPage(set, index) || set != CurrentSet())
        return false;
    // The front and surround pairs follow the centre while the main channels are linked.
    return !(MainLinked() && (index == 0 || index == 2));
}

bool SardLinkState::SecondChannelShown(int32_t set, int32_t index) const
{
    if (!ValidSubPage(set, index))
        return false;
    // A stereo index is also the pair number. In the surround set indexes 1 and 3, the centre and
    // the LFE, hold one channel and so answer false.
    if (set == STEREO_SET)
        return Value(LINK_1_2 + index) == 0;
    switch (index) {
    case 0: return Value(LINK_1_2) == 0;
    case 2: return Value(LINK_5_6) == 0;
    case 4: return Value(LINK_7_8) == 0;
    default: return false;
    }
}

// One pass for a single channel or a linked pair, two for an unlinked pair. In 5.1 the main link
// also brings channels 0, 1, 4 and 5 down to one, while 6 heeds Link 7 & 8 alone.
int32_t SardLinkState::EqPasses(int32_t n) const
{
    const int32_t pairLink = n / 2 + LINK_1_2;
    if (Value(LINK_MODE) == 1) {
        if (n == CENTER || n == LFE)
            return 1;
        if (n == 6)
            return Value(LINK_7_8) != 0 ? 1 : 2;
        return Value(LINK_MAIN) != 0 || Value(pairLink) != 0 ? 1 : 2;
    }
    return Value(pairLink) != 0 ? 1 : 2;
}

const char* SardLinkState::EqChannelName(int32_t channel) const
{
    if (channel < 0 || channel >= CHANNELS)
        return "";
    // Any mode value but 0 is the surround set; "Link Channels" names nothing in "4 Stereo".
    return kEqChannelNames[channel][MainLinked() ? 2 : Surround() ? 1 : 0];
}

const char* SardLinkState::ChannelLabel(int32_t channel) const
{
    if (channel < 0 || channel >= CHANNELS)
        return "";
    return kChannelLabels[Surround() ? 1 : 0][channel];
}

bool SardLinkState::EmptiesFader(int32_t id) const
{
    // IsTrimId comes first because it rejects ids without a channel, so -1 is not passed on.
    return IsTrimId(id) && IsChannelLinked(ChannelOf(id));
}
