/*
 * Feeds small tables of system values to FrameChannelNames and checks the names, presence and
 * labels that come out. BuildFrom turns a table into the two callbacks that Build takes, one
 * giving a value by card group and id, the other a label by group, and returns the built object.
 * The tests then ask that object channel by channel, counted from 0. Channels 0 to 15 and 16 to 31
 * form two halves, and in the cases a card names matching places in both.
 */
#include "mainframe/FrameChannelNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

// This file's own names, apart from those of the files compiled with it.
namespace FrameChannelNamesTestLocal {

namespace {

struct Expect {
    int channel;
    const char* name;   // "" : not present
};

// System values as the frame's mirror holds them: card group -> id -> value; absent ones read 0.
using Values = std::map<std::pair<int, int>, int32_t>;

FrameChannelNames BuildFrom(const Values& values)
{
    FrameChannelNames names;
    names.Build(
        [&](uint8_t group, int32_t id) {
            // A key that is not in the table reads 0, so a case lists just the values it needs and
            // an empty table means a frame without cards.
            const auto it = values.find({group, id});
            return it == values.end() ? 0 : it->second;
        },
        [](uint8_t group) { return group == 43 ? std::string("Mix L") : std::string(); });
    return names;
}

TEST(FrameChannelNames, NamesFollowTheInstalledCards)
{
    const struct {
        const char* name;
        // The key {11, 0} holds the card type of slot 0, {12, 0} that of slot 1 and {13, 0} that
        // of slot 2. Group parameters count from 0 and names from 1: {11, 92} = 1 gives channel 0
        // "SDI Gr.2 Ch.1". For 2147483647 the name needs 2147483648, which a signed 32-bit sum
        // cannot hold.
        Values values;
        std::initializer_list<Expect> expects;
        // Counts both halves: a Duplex pair gives 2 + 2 = 4, an AES card 8 + 8 = 16. Trellis
        // beside a Duplex pair stays at 16, as the pair keeps its places.
        int presentCount;
    } cases[] = {
        {"no cards", {}, {{0, ""}, {16, ""}}, 0},
        {"AES card in slot 0",
         {{{11, 0}, 2}},
         {{0, "AES/EBU1 L"}, {1, "AES/EBU1 R"}, {7, "AES/EBU4 R"}, {16, "AES/EBU1 L"}, {23, "AES/EBU4 R"}, {8, ""}},
         16},
        {"Duplex card in slot 2: letter B",
         {{{13, 0}, 4}},
         {{10, "Duplex B L"}, {11, "Duplex B R"}, {26, "Duplex B L"}, {27, "Duplex B R"}, {9, ""}, {12, ""}},
         4},
        {"Duplex card in slot 1: letter A",
         {{{12, 0}, 4}},
         {{8, "Duplex A L"}, {9, "Duplex A R"}, {24, "Duplex A L"}},
         4},
        {"Trellis after AES fills 8..15 only",
         {{{11, 0}, 2}, {{12, 0}, 5}},
         {{0, "AES/EBU1 L"}, {8, "AES/EBU5 L"}, {15, "AES/EBU8 R"}, {31, "AES/EBU8 R"}},
         32},
        {"Trellis keeps a Duplex pair already there",
         {{{12, 0}, 4}, {{13, 0}, 5}},
         {{8, "Duplex A L"}, {9, "Duplex A R"}, {10, "AES/EBU6 L"}, {25, "Duplex A R"}},
         16},
        {"Pergola, group parameters 0",
         {{{11, 0}, 6}},
         {{0, "SDI Gr.1 Ch.1"}, {3, "SDI Gr.1 Ch.4"}, {16, "SDI Gr.1 Ch.1"}, {20, "SDI Gr.1 Ch.1"}},
         16},
        {"Pergola in slot 1 reads the first slot's groups",
         {{{12, 0}, 6}, {{11, 92}, 1}, {{11, 93}, 2}, {{11, 94}, 0}, {{11, 95}, 3}, {{12, 92}, 3}},
         {{0, "SDI Gr.2 Ch.1"}, {4, "SDI Gr.3 Ch.1"}, {19, "SDI Gr.1 Ch.4"}, {23, "SDI Gr.4 Ch.4"}},
         16},
        {"Lattice reads its own slot's groups",
         {{{13, 0}, 7}, {{13, 113}, 1}, {{13, 114}, 2}, {{13, 115}, 3}, {{13, 116}, 0}},
         {{8, "Lattice Gr.2 Ch.1"}, {12, "Lattice Gr.3 Ch.1"}, {27, "Lattice Gr.4 Ch.4"}, {31, "Lattice Gr.1 Ch.4"},
          {0, ""}},
         16},
        {"a group value at the edge of 32 bits",
         {{{11, 0}, 6}, {{11, 92}, 2147483647}},
         {{0, "SDI Gr.2147483648 Ch.1"}},
         16},
        {"unknown card types bring nothing",
         {{{11, 0}, 3}, {{12, 0}, 99}, {{13, 0}, -1}, {{14, 0}, 1}},
         {{0, ""}, {8, ""}, {16, ""}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameChannelNames names = BuildFrom(c.values);
        for (const Expect& e : c.expects) {
            SCOPED_TRACE("channel " + std::to_string(e.channel));
            EXPECT_EQ(names.GetName(e.channel), e.name);
            EXPECT_EQ(names.IsPresent(e.channel), e.name[0] != '\0');
        }
        // The total over all channels catches a name that turns up on a channel the case does not
        // list.
        int present = 0;
        for (int n = 0; n < FrameChannelNames::CHANNELS; ++n)
            present += names.IsPresent(n) ? 1 : 0;
        EXPECT_EQ(present, c.presentCount);
    }
}

TEST(FrameChannelNames, LabelsComeFromTheirGroupsAndBadChannelsAreEmpty)
{
    const FrameChannelNames names = BuildFrom({});
    // Channel 18 is 18 - 16 = 2 in the second half, so the third output. No card is installed
    // here, which shows that labels do not depend on cards.
    EXPECT_EQ(names.GetLabel(18), "Mix L") << "output 3 is group 43";
    EXPECT_EQ(names.GetLabel(2), "");
    // 32 is the first number past the last channel, 31.
    for (int bad : {-1, 32, 1000}) {
        EXPECT_FALSE(names.IsPresent(bad));
        EXPECT_EQ(names.GetName(bad), "");
        EXPECT_EQ(names.GetLabel(bad), "");
    }
}

}  // namespace

}  // namespace FrameChannelNamesTestLocal
