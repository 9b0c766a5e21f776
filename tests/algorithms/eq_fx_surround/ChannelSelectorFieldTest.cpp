/*
 * Tests a selector that lists six channels as entries, one for each unlinked channel and one for
 * each link group, and lets a fader choose among them. A press on the active field starts fader
 * mode, which puts an override on the fader and a cover over its field; the fader's position then
 * picks an entry, and the select handler receives that entry's channel. Link changes rebuild the
 * entries and with them the override's range. Leaving fader mode, deactivating the field or
 * destroying it must give the fader back.
 */
#include "algorithms/eq_fx_surround/ChannelSelectorField.h"

#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ChannelSelectorFieldTestLocal {

using M = ParamGroupMoonstone;

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = M::ALGORITHM;
// The link parameters of channels 1 to 6 lie 23 ids apart, so the last is 3 + 5 * 23 = 118. A
// value of 0 means unlinked; channels with the same non-zero value form a group.
constexpr int32_t kLinks[] = {3, 26, 49, 72, 95, 118};
constexpr int FADER = ChannelSelectorField::SELECTOR_FADER;
constexpr uint8_t TOP = 224;

// A selector under a bare editor of the six-channel group; `chosen` records what the fader picked.
class ChannelSelectorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Begin({});
    }
    void Begin(const std::vector<int32_t>& links)
    {
        // The seeds are filled between Stop and Start, so the field is created over links that are
        // already set instead of meeting them as later changes.
        Stop();
        seeds.clear();
        for (size_t c = 0; c < links.size(); ++c)
            seeds[kLinks[c]] = links[c];
        field = std::make_unique<ChannelSelectorField>();
        Start(std::make_unique<M>(TYPE, GROUP), std::make_unique<AlgoBall>(0, TYPE, GROUP));
        ASSERT_TRUE(field->Create("Channel", kLinks, 500, 400, 84, 50, editor.get()));
        field->SetSelectHandler([this](int32_t channel) { chosen.push_back(channel); });
        // Selections that the setup itself may have reported are dropped, so the tests count only
        // their own.
        chosen.clear();
    }
    void Link(int32_t channel, int32_t group) { Change(kLinks[channel], group); }
    std::vector<int32_t> Entries()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i <= field->HighestEntry(); ++i)
            out.push_back(field->EntryChannel(i));
        return out;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i <= field->HighestEntry(); ++i)
            out.push_back(field->EntryText(i));
        return out;
    }
    // The fader moved as the controller reports it, then one idle tick.
    void Slide(uint8_t position)
    {
        Move(FADER, position);
        field->Tick(0, 0);
    }
    void Press() { field->OnLButtonDown(0, 10, 10); }
    int32_t OverrideMaximum()
    {
        // A real maximum is the highest entry index and so at least 0, which leaves -1 free to
        // mean that the fader has no override.
        FaderAssignment held;
        return device->GetFaderOverride(FADER, held) ? held.maximum : -1;
    }
    void TearDown() override
    {
        // The field goes first, because its destruction in fader mode acts on the device's fader,
        // which the harness must still hold at that point.
        field.reset();
        AlgoFaderHarness::TearDown();
    }

    std::unique_ptr<ChannelSelectorField> field;
    std::vector<int32_t> chosen;
};

// A group takes the place of its lowest channel, and its other members vanish from the list. With
// links 0, 2, 0, 2, 2, 0 the entries are channel indexes 0, 1, 2 and 5, and entry 1 reads "2,4,5",
// since texts count channels from 1.
TEST_F(ChannelSelectorTest, EntriesAreUnlinkedChannelsAndOneChannelPerGroup)
{
    const struct {
        const char* name;
        std::vector<int32_t> links;   // channel 1..6
        std::vector<int32_t> entries;
        std::vector<std::string> texts;
    } cases[] = {
        {"nothing linked", {0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5}, {"1", "2", "3", "4", "5", "6"}},
        {"channels 2, 4, 5 in one group", {0, 2, 0, 2, 2, 0}, {0, 1, 2, 5}, {"1", "2,4,5", "3", "6"}},
        {"a group met after an unlinked channel", {0, 0, 1, 0, 0, 1}, {0, 1, 2, 3, 4}, {"1", "2", "3,6", "4", "5"}},
        {"two groups", {3, 3, 1, 1, 1, 1}, {0, 2}, {"1,2", "3,4,5,6"}},
        {"all in one group", {2, 2, 2, 2, 2, 2}, {0}, {"1,2,3,4,5,6"}},
        {"three groups of two", {1, 2, 3, 3, 2, 1}, {0, 1, 2}, {"1,6", "2,5", "3,4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.links);
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(field->EntryText(field->HighestEntry() + 1), "") << "past the last entry";
        EXPECT_EQ(field->EntryText(-1), "");
    }
}

TEST_F(ChannelSelectorTest, APressTogglesFaderModeOnlyWhileActive)
{
    Press();
    EXPECT_FALSE(field->InFaderMode()) << "inactive after creation";
    EXPECT_EQ(OverrideMaximum(), -1);

    field->SetActive(true);
    Press();
    ASSERT_TRUE(field->InFaderMode());
    FaderAssignment held;
    ASSERT_TRUE(device->GetFaderOverride(FADER, held));
    // This address names no device parameter, so the fader's travel serves only to pick an entry,
    // from 0 to 5 while nothing is linked.
    EXPECT_EQ(held.address, (ParamAddress{255, 255, -1}));
    EXPECT_EQ(held.window, 0);
    EXPECT_EQ(held.minimum, 0);
    EXPECT_EQ(held.maximum, 5);
    EXPECT_EQ(device->GetFaderField(FADER)->GetStyle(), DeviceBaseBall::FADER_STYLE_OVERRIDE);
    FaderField* faderField = device->GetFaderField(FADER);
    EXPECT_EQ(field->Cover().GetParent(), faderField) << "the cover lies over the sixth fader's field";
    EXPECT_EQ(field->Cover().Width(), faderField->Width());

    Press();
    EXPECT_FALSE(field->InFaderMode());
    EXPECT_EQ(OverrideMaximum(), -1) << "the fader has its parameter back";
    EXPECT_EQ(field->Cover().GetParent(), nullptr);

    Press();
    field->SetActive(false);   // the page left
    EXPECT_FALSE(field->InFaderMode());
    EXPECT_EQ(OverrideMaximum(), -1);
    EXPECT_EQ(field->Cover().GetParent(), nullptr);
}

TEST_F(ChannelSelectorTest, TheFaderSelectsTheChannelOfEachEntry)
{
    Begin({0, 2, 0, 2, 2, 0});
    field->SetActive(true);
    Press();
    // Four entries give the range 0 to 3. Position 75 of 224 works out as 75 * 3 / 224, about
    // 1.004, hence entry 1. The handler receives channels, not entries, so the top entry 3 arrives
    // as 5.
    ASSERT_EQ(OverrideMaximum(), 3);
    Slide(TOP);
    EXPECT_EQ(field->CurrentEntry(), 3);
    Slide(75);   // a third of the way: entry 1, the group
    EXPECT_EQ(field->CurrentEntry(), 1);
    Slide(0);
    EXPECT_EQ(chosen, (std::vector<int32_t>{5, 1, 0}));
    Slide(0);
    EXPECT_EQ(chosen.size(), 3u) << "no move, no selection";
    field->SetActive(false);
    Move(FADER, TOP);
    field->Tick(0, 0);
    EXPECT_EQ(chosen.size(), 3u) << "out of fader mode the fader selects nothing";
}

TEST_F(ChannelSelectorTest, LinkingWhileOnTheTopEntryShrinksTheFadersRange)
{
    field->SetActive(true);
    Press();
    Slide(TOP);
    ASSERT_EQ(field->CurrentEntry(), 5);
    // A channel alone in its group still has its own entry, so this first link leaves six. Only
    // the second one merges channels 1 and 2 and brings the highest entry down to 4.
    Link(0, 1);
    Link(1, 1);
    EXPECT_EQ(field->HighestEntry(), 4);
    EXPECT_EQ(field->CurrentEntry(), 4) << "held to the highest entry";
    EXPECT_EQ(OverrideMaximum(), 4) << "installed again with the smaller range";
    Link(2, 2);
    Link(3, 2);
    EXPECT_EQ(field->CurrentEntry(), 3);
    EXPECT_EQ(OverrideMaximum(), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1,2", "3,4", "5", "6"}));
    // What stays is the index, not the channel: entry 3 was channel 6, and with channels 3 and 4
    // separate again it is channel 5.
    Link(3, 0);   // unlinking widens the range; the entry stays
    EXPECT_EQ(OverrideMaximum(), 4);
    EXPECT_EQ(field->CurrentEntry(), 3);
}

TEST_F(ChannelSelectorTest, CoverPicksTheLargestFontThatFits)
{
    using Cover = ChannelSelectorField::FaderCover;
    const struct {
        const char* name;
        const char* text;
        int32_t width;
        bool caption;
        UiTheme::FontId font;
    } cases[] = {
        {"a wide cover, the caption", "Channel", 200, true, UiTheme::FONT_PLAIN_13},
        {"a wide cover, a group", "1,2,3,4,5,6", 200, false, UiTheme::FONT_BOLD_15},
        {"nothing fits: the smallest", "Channel", 3, true, UiTheme::FONT_PLAIN_11},
        {"nothing fits: bold 11", "1,2,3,4,5,6", 3, false, UiTheme::FONT_BOLD_11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cover::FittingFont(c.text, c.width, c.caption ? Cover::CaptionFonts() : Cover::EntryFonts()), c.font);
    }
    // Between the two: each narrower width takes a font no larger than a wider one.
    const auto order = [](UiTheme::FontId id) {
        // The position in the font list serves as a measure of size, as the list runs from large
        // to small. The index may therefore only grow while the width shrinks.
        const auto fonts = Cover::EntryFonts();
        return std::find(fonts.begin(), fonts.end(), id) - fonts.begin();
    };
    ptrdiff_t last = 0;
    for (int32_t width = 120; width > 0; width -= 4) {
        const ptrdiff_t now = order(Cover::FittingFont("1,2,3,4,5,6", width, Cover::EntryFonts()));
        EXPECT_GE(now, last) << "width " << width;
        last = now;
    }
    // Without this the loop would also pass if every width got the same first font.
    EXPECT_GT(last, 0);
}

TEST_F(ChannelSelectorTest, DestroyedInFaderModeGivesTheFaderBack)
{
    field->SetActive(true);
    Press();
    ASSERT_EQ(OverrideMaximum(), 5);
    field.reset();
    EXPECT_EQ(OverrideMaximum(), -1);
    // The device's fader field outlives the selector, so the cover must be out of its child list
    // by now.
    EXPECT_EQ(device->GetFaderField(FADER)->GetChildCount(), 0u);
}

}  // namespace ChannelSelectorFieldTestLocal
