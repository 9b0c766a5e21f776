// The Sard link state: for every link state (both modes and the 32 settings of the five switches)
// what each control drives, is called and whether it is shown, against the editor's update rules
// written out step by step as the editor's description gives them; then the hand-checked cases.
#include "algorithms/eq_fx_surround/SardLinkState.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace SardLinkStateTestLocal {

using S = SardLinkState;
using Values = std::array<int32_t, S::LINK_COUNT>;

// Joins the two caption lines with a slash that stays when the second line is empty, so "Ch.1"
// alone reads "Ch.1/". The expected strings below carry that trailing slash for the same reason.
std::string Text(const S::Texts& t)
{
    return std::string(t.line1) + "/" + t.line2;
}

// Every link state: mode 0 or 1 and the five switches.
std::vector<Values> AllStates()
{
    std::vector<Values> out;
    for (int32_t mode = 0; mode < 2; ++mode)
        for (int32_t bits = 0; bits < 32; ++bits) {
            // The braces set the mode and leave the other entries at zero. Switch k sits at index
            // k + 1, so bits = 5 (binary 00101) turns on v[1] and v[3].
            Values v{mode};
            for (int k = 0; k < 5; ++k)
                v[static_cast<size_t>(k + 1)] = (bits >> k) & 1;
            out.push_back(v);
        }
    return out;
}

std::string Describe(const Values& v)
{
    std::string s = "mode " + std::to_string(v[0]) + " switches";
    for (size_t k = 1; k < v.size(); ++k)
        s += " " + std::to_string(v[k]);
    return s;
}

// The Main page's update, step by step: the shown bypass buttons and their texts.
struct Bypass {
    bool shown[8];
    std::string texts[8];
};
// Reads index 0 as the mode and 1 to 5 as the switches. It first gives all eight buttons their
// unlinked texts, then one of three branches overwrites what the links change and returns. Entries
// a branch leaves alone keep the first text, including those of buttons it hides.
Bypass MainPageUpdate(const Values& value)
{
    static const char* const kMode0[8][2] = {{"Ch.1", ""}, {"Ch.2", ""}, {"Ch.3", ""}, {"Ch.4", ""},
                                             {"Ch.5", ""}, {"Ch.6", ""}, {"Ch.7", ""}, {"Ch.8", ""}};
    static const char* const kMode1[8][2] = {{"Left", "Front"}, {"Right", "Front"}, {"Center", ""}, {"LFE", ""},
                                             {"Left", "Sur."},  {"Right", "Sur."},  {"Ch.7", ""},   {"Ch.8", ""}};
    const int32_t m = value[0];
    Bypass b{};
    for (int n = 0; n < 8; ++n) {
        b.shown[n] = true;
        b.texts[n] = std::string(m != 0 ? kMode1[n][0] : kMode0[n][0]) + "/" + (m != 0 ? kMode1[n][1] : kMode0[n][1]);
    }
    // Switch 1 counts only outside mode 0; left on in mode 0 it falls through to the pair loop at
    // the end, which does not read it. Here button 2 stands for channels 0 to 5, while buttons 6
    // and 7 still follow their own switch, value[5].
    if (m != 0 && value[1] != 0) {
        for (int n : {0, 1, 3, 4, 5})
            b.shown[n] = false;
        b.texts[2] = "Main/";
        b.texts[6] = value[5] != 0 ? "Ch.7&8/" : "Ch.7/";
        b.shown[7] = value[5] == 0;
        return b;
    }
    if (m != 0) {
        static const char* const kLinked[4] = {"L&R/Front", "", "L&R/Sur.", "Ch.7&8/"};
        static const char* const kFirst[4] = {"Left/Front", "Center/", "Left/Sur.", "Ch.7/"};
        // Switch 3 has no place outside mode 0, so the pair of channels 2 and 3 gets a constant 0
        // and its empty linked text goes unused. With value[4] = 1, p = 2 writes "L&R/Sur." to
        // button 4 and hides button 5.
        const int32_t links[4] = {value[2], 0, value[4], value[5]};
        for (int p = 0; p < 4; ++p) {
            const bool linked = p != 1 && links[p] != 0;
            b.texts[2 * p] = linked ? kLinked[p] : kFirst[p];
            b.shown[2 * p + 1] = !linked;
        }
        return b;
    }
    static const char* const kPair[4] = {"Ch.1&2/", "Ch.3&4/", "Ch.5&6/", "Ch.7&8/"};
    static const char* const kSingle[4] = {"Ch.1/", "Ch.3/", "Ch.5/", "Ch.7/"};
    for (int p = 0; p < 4; ++p) {
        const int32_t h = value[static_cast<size_t>(p + 2)];
        b.texts[2 * p] = h != 0 ? kPair[p] : kSingle[p];
        b.shown[2 * p + 1] = h == 0;
    }
    return b;
}

// Tells whether channel n follows another one. The first channel of a pair does not, so channels 2
// and 6 fall to the default, and 0 and 4 are linked only by switch 1 outside mode 0. The
// comparisons are > 0, so a switch value of -1 links nothing.
bool ChannelLinked(const Values& value, int n)
{
    const int32_t m = value[0];
    const int32_t b = m != 0 ? value[1] : 0;
    switch (n) {
    case 0:
    case 4: return b > 0;
    case 1: return b > 0 || value[2] > 0;
    case 3: return m == 0 && value[3] > 0;
    case 5: return b > 0 || value[4] > 0;
    case 7: return value[5] > 0;
    default: return false;
    }
}

TEST(SardLinkState, MainPageButtonsInEveryState)
{
    for (const Values& v : AllStates()) {
        SCOPED_TRACE(Describe(v));
        const S state(v);
        const int32_t m = v[0];
        for (int c = 0; c < S::LINK_COLUMNS; ++c) {
            SCOPED_TRACE(c);
            // Only the current mode's buttons; under "Link Channels" "Front" and "Surr." go.
            EXPECT_FALSE(state.LinkButtonShown(c, 1 - m));
            EXPECT_EQ(state.LinkButtonShown(c, m), m == 0 || c == 0 || c == 3 || v[1] == 0);
        }
        const Bypass expected = MainPageUpdate(v);
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            const S::Shown got = state.BypassButton(n);
            EXPECT_EQ(got.shown, expected.shown[n]);
            // The text of a hidden button is not compared, because the model leaves its first text
            // in place: under switch 1 in mode 1, texts[0] still holds "Left/Front".
            if (expected.shown[n])
                EXPECT_EQ(Text(got.texts), expected.texts[n]);
        }
    }
}

TEST(SardLinkState, LinkButtonsByColumnAndMode)
{
    // In mode 1 column 1 maps to switch 2 and column 2 to switch 4, so switch 3 has no button
    // there. The last two rows ask for columns on either side of the range 0 to 3 and expect param
    // -1 with an empty text.
    const struct { int column, mode; int32_t param; const char* text; } cases[] = {
        {0, 0, 2, "1&2"}, {1, 0, 3, "3&4"}, {2, 0, 4, "5&6"}, {3, 0, 5, "7&8"},
        {0, 1, 1, "Main"}, {1, 1, 2, "Front"}, {2, 1, 4, "Surr."}, {3, 1, 5, "7&8"},
        {4, 0, -1, ""}, {-1, 1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.mode);
        EXPECT_EQ(S::LinkButtonOf(c.column, c.mode).param, c.param);
        EXPECT_STREQ(S::LinkButtonOf(c.column, c.mode).text, c.text);
    }
}

TEST(SardLinkState, TabsAndSecondChannelsInEveryState)
{
    for (const Values& v : AllStates()) {
        SCOPED_TRACE(Describe(v));
        const S state(v);
        const int32_t m = v[0];
        const bool main = m != 0 && v[1] != 0;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(state.TabShown(S::STEREO_SET, i), m == 0);
            EXPECT_EQ(state.TabShown(S::SURROUND_SET, i), m != 0 && !(main && (i == 0 || i == 2)));
            // The second channel depends on the pair's own switch alone, whichever mode is current
            // and whatever switch 1 says, so these checks leave out m and main.
            EXPECT_EQ(state.SecondChannelShown(S::STEREO_SET, i), v[static_cast<size_t>(i + 2)] == 0);
        }
        EXPECT_EQ(state.TabShown(S::SURROUND_SET, 4), m != 0);
        EXPECT_STREQ(state.TabTitle(S::SURROUND_SET, 1), main ? "Main" : "Center");
        EXPECT_EQ(state.SecondChannelShown(S::SURROUND_SET, 0), v[2] == 0);
        EXPECT_FALSE(state.SecondChannelShown(S::SURROUND_SET, 1));
        EXPECT_EQ(state.SecondChannelShown(S::SURROUND_SET, 2), v[4] == 0);
        EXPECT_FALSE(state.SecondChannelShown(S::SURROUND_SET, 3));
        EXPECT_EQ(state.SecondChannelShown(S::SURROUND_SET, 4), v[5] == 0);
    }
}

TEST(SardLinkState, LinkedChannelsAndTheFaderCheckInEveryState)
{
    for (const Values& v : AllStates()) {
        SCOPED_TRACE(Describe(v));
        const S state(v);
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(state.IsChannelLinked(n), ChannelLinked(v, n));
            // Levels, delay and samples of a linked channel are emptied; its bypass and EQ never.
            const int32_t first = 6 + 21 * n;
            // Each channel owns 21 ids from 6 + 21 * n. For n = 1 that is 27 to 47, of which 28 to
            // 31 are emptied when the channel is linked. Channel 7 ends at 173, so 174 below is
            // the first id past the block.
            for (int32_t id = first; id < first + 21; ++id)
                EXPECT_EQ(state.EmptiesFader(id), ChannelLinked(v, n) && id >= first + 1 && id <= first + 4) << id;
        }
        for (int32_t id : {-1, 0, 5, 174, 1000})
            EXPECT_FALSE(state.EmptiesFader(id)) << id;
    }
}

TEST(SardLinkState, EqViewPassesInEveryState)
{
    for (const Values& v : AllStates()) {
        SCOPED_TRACE(Describe(v));
        const S state(v);
        for (int32_t n : {0, 2, 3, 4, 6}) {
            SCOPED_TRACE(n);
            // Two passes are the starting point, and a link brings them down to one. In mode 1
            // channels 2 and 3 are single in any case, and channel 6 is settled before switch 1 is
            // looked at, because that switch does not cover it. For 0 and 4, n / 2 + 2 gives
            // switches 2 and 4.
            int32_t passes = 2;
            if (v[0] == 1) {
                if (n == 2 || n == 3)
                    passes = 1;
                else if (n == 6)
                    passes = v[5] != 0 ? 1 : 2;
                else if (v[1] != 0 || v[static_cast<size_t>(n / 2 + 2)] != 0)
                    passes = 1;
            } else if (v[static_cast<size_t>(n / 2 + 2)] != 0) {
                passes = 1;
            }
            EXPECT_EQ(state.EqPasses(n), passes);
        }
    }
}

// The cases the description works through, and mode values the device should not send.
TEST(SardLinkState, WorkedCases)
{
    // The strings join eight entries with single blanks, so empty names leave runs of blanks that
    // matter. In "  Main LFE   Ch.7 Ch.8" the names of channels 0, 1, 4 and 5 are empty.
    const struct {
        const char* name;
        Values values;
        const char* bypass;    // the eight buttons, "-" hidden
        const char* eqNames;   // the EQ button names of channels 0..7
        const char* labels;    // the routing channel names
    } cases[] = {
        {"4 Stereo, Link 3 & 4", {0, 0, 0, 1, 0, 0}, "Ch.1/ Ch.2/ Ch.3&4/ - Ch.5/ Ch.6/ Ch.7/ Ch.8/",
         "Ch.1 Ch.2 Ch.3 Ch.4 Ch.5 Ch.6 Ch.7 Ch.8", "1 2 3 4 5 6 7 8"},
        {"5.1, Link Channels", {1, 1, 0, 0, 0, 0}, "- - Main/ - - - Ch.7/ Ch.8/", "  Main LFE   Ch.7 Ch.8",
         "L R C LFE SL SR 7 8"},
        {"5.1, Link Channels and 7 & 8", {1, 1, 0, 0, 0, 1}, "- - Main/ - - - Ch.7&8/ -", "  Main LFE   Ch.7 Ch.8",
         "L R C LFE SL SR 7 8"},
        {"5.1, Front and Surr. linked", {1, 0, 1, 0, 1, 0}, "L&R/Front - Center/ LFE/ L&R/Sur. - Ch.7/ Ch.8/",
         "L Fr R Fr Ctr LFE L Sr R Sr Ch.7 Ch.8", "L R C LFE SL SR 7 8"},
        // "Link Channels" left on in "4 Stereo" names nothing on the EQ buttons.
        {"4 Stereo, Link Channels left on", {0, 1, 0, 0, 0, 0}, "Ch.1/ Ch.2/ Ch.3/ Ch.4/ Ch.5/ Ch.6/ Ch.7/ Ch.8/",
         "Ch.1 Ch.2 Ch.3 Ch.4 Ch.5 Ch.6 Ch.7 Ch.8", "1 2 3 4 5 6 7 8"},
        // Any mode but 0 is the surround layout; nothing reads past a table.
        {"mode 2", {2, 0, 0, 0, 0, 0}, "Left/Front Right/Front Center/ LFE/ Left/Sur. Right/Sur. Ch.7/ Ch.8/",
         "L Fr R Fr Ctr LFE L Sr R Sr Ch.7 Ch.8", "L R C LFE SL SR 7 8"},
        {"mode -1", {-1, 1, 0, 0, 0, 0}, "- - Main/ - - - Ch.7/ Ch.8/", "  Main LFE   Ch.7 Ch.8",
         "L R C LFE SL SR 7 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const S state(c.values);
        std::string bypass, names, labels;
        for (int n = 0; n < 8; ++n) {
            const S::Shown b = state.BypassButton(n);
            bypass += (n ? " " : "") + (b.shown ? Text(b.texts) : std::string("-"));
            names += (n ? " " : "") + std::string(state.EqChannelName(n));
            labels += (n ? " " : "") + std::string(state.ChannelLabel(n));
        }
        EXPECT_EQ(bypass, c.bypass);
        EXPECT_EQ(names, c.eqNames);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(SardLinkState, ReadsSixteenBitWords)
{
    // 0x10000 is 0 to the device; 0xFFFF is -1, which links nothing.
    const S state(Values{0, 0, 0x10000, 0xFFFF, 0, 0});
    EXPECT_FALSE(state.IsChannelLinked(1));
    EXPECT_FALSE(state.IsChannelLinked(3));
    // Being non-zero is not enough for a link: 0xFFFF reads back as -1 and channel 3 still stays
    // unlinked.
    EXPECT_EQ(state.Value(S::LINK_3_4), -1);
    // An unlinked channel is its own leader. Under switch 1 channel 5 follows channel 2, while the
    // surround pair's switch alone makes it follow channel 4.
    EXPECT_EQ(state.Leader(7), 7);
    EXPECT_EQ(S(Values{1, 1, 0, 0, 0, 0}).Leader(5), 2);
    EXPECT_EQ(S(Values{1, 0, 0, 0, 1, 0}).Leader(5), 4);
}

}  // namespace SardLinkStateTestLocal
