/*
 * Exercises the DeviceAlgoSpinelBall editor against a table of expected values and against
 * hand-written cases. ReadExpected turns the tab-separated table into fader pages, panels, fields
 * and remote states, and the table-driven cases check its size before looping, so an absent file
 * fails instead of passing with nothing compared. The fixture comes from a shared harness:
 * StartEngine has to run before edit, Base() or Type() are used, because parameter ids are the
 * engine's base plus an offset. Changes then arrive as fader moves, button presses or words
 * reported by the unit, and the cases read back values, visibility and fader assignments.
 */
#include "units/osprey/DeviceAlgoSpinelBall.h"

#include "device/avocet/AvocetUpmixPlaces.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamField.h"
#include "device/DeviceType.h"
#include "tests/device/avocet/UnitEditorHarness.h"
#include "tests/support/TestPaths.h"
#include "ui/widgets/ButtonBall.h"
#include "units/osprey/OspreyParamGroupEngGeneral.h"
#include "units/osprey/OspreyParamGroupSpinel.h"
#include "units/osprey/OspreyParamGroupSysGlobal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace DeviceAlgoSpinelBallTestLocal {

using S = DeviceAlgoSpinelBall;
// A fader slot holding this value drives no parameter; negative offsets in the table are mapped to
// it.
constexpr int32_t NONE = algotest::NO_FADER_PARAM;
// Ids of the system words that StartEngine presets and System changes later: the GPI state, the
// SDI word and the board kind.
constexpr int32_t GPI = 2043, SDI = 2080, BOARD = 2012;

// spinel_editor.expected is written by tools/spinel_editor_expect.py from the editor's
// description: the fader pages, the pages' panels and fields, the GPI states that take Format
// Conv. off the faders and the remote processing state of every board, SDI word and GPI state.
struct Expected {
    // Offsets here are relative to an engine's base, so one table serves both engines. A negative
    // fader offset means the fader is unassigned.
    int pageCount = 0;
    std::map<int, FaderRow> pages;
    struct Panel {
        std::string tab, title;
        int32_t y, height;
    };
    struct Field {
        std::string tab;
        int32_t offset, x, y, width;
    };
    std::vector<Panel> panels;
    std::vector<Field> fields;
    std::vector<std::array<int32_t, 3>> emptied;   // gpi, engine, emptied
    std::vector<std::array<int32_t, 7>> states;    // board, sdi, gpi, engine, format, loudnessOff, upmix
};

Expected ReadExpected()
{
    // If the file can't be opened, getline fails at once and the empty Expected is returned
    // without an error. Callers therefore assert a size before they loop.
    Expected e;
    std::ifstream file(testpaths::SourceDir().string() + "/tests/units/osprey/spinel_editor.expected");
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');)
            cells.push_back(cell);
        // A blank line produces no cells, and cells[0] below would be out of range without this
        // skip.
        if (cells.empty())
            continue;
        // Throws on a missing cell or on text that isn't a number, so a malformed row stops the
        // test instead of being read as zero.
        const auto n = [&cells](size_t k) { return std::stoi(cells.at(k)); };
        if (cells[0] == "C") {
            e.pageCount = n(1);
        } else if (cells[0] == "F") {
            // Cell 1 is the page number and the faders start at cell 2, so fader 0 comes from cell
            // 2 and fader 3 from cell 5. A second row for the same page would replace the first.
            FaderRow row{};
            for (size_t k = 0; k < row.size(); ++k)
                row[k] = n(2 + k);
            e.pages[n(1)] = row;
        } else if (cells[0] == "P") {
            e.panels.push_back({cells.at(1), cells.at(2), n(3), n(4)});
        } else if (cells[0] == "X") {
            e.fields.push_back({cells.at(1), n(2), n(3), n(4), n(5)});
        } else if (cells[0] == "V") {
            e.emptied.push_back({n(1), n(2), n(3)});
        } else if (cells[0] == "S") {
            e.states.push_back({n(1), n(2), n(3), n(4), n(5), n(6), n(7)});
        }
    }
    return e;
}

int TabIndex(const std::string& tab)
{
    // The order has to match the editor's page order, since the returned index goes straight to
    // edit->Page(). An unknown name gives -1, which the caller rejects before using it.
    const char* const tabs[] = {"Main", "Level", "Style", "Limit", "Auto"};
    for (int k = 0; k < 5; ++k)
        if (tab == tabs[k])
            return k;
    return -1;
}

class DeviceAlgoSpinelBallTest
    : public avocettest::UnitEditorHarness<OspreyParamGroupSysGlobal, OspreyParamGroupEngGeneral, OspreyParamGroupSpinel,
                                           S> {
protected:
    DeviceAlgoSpinelBallTest() : UnitEditorHarness(DEVICE_OSPREY, "0001_Osprey_1") {}
    // Looks up by absolute id, so the same offset finds engine 1's or engine 2's field depending
    // on the last StartEngine. The result can be null; check it before dereferencing.
    ParamField* FieldAt(int page, int32_t offset) { return AlgoTableBall::FindField(edit->Page(page), Base() + offset); }
};

TEST_F(DeviceAlgoSpinelBallTest, FaderPagesDriveTheirParametersOnBothEngines)
{
    const Expected e = ReadExpected();
    ASSERT_EQ(e.pages.size(), 3u);
    for (int engine : {0, 1}) {
        SCOPED_TRACE(engine);
        StartEngine(engine);
        const int32_t b = Base();
        // The two engines' blocks lie 89 ids apart: offset 10 would be parameter 308 on the first
        // engine and 397 on the second.
        EXPECT_EQ(b, engine == 0 ? 298 : 387);
        EXPECT_EQ(edit->m_PresetType, 3 + engine);
        EXPECT_EQ(edit->MeterModule(), 3 + engine);
        EXPECT_EQ(edit->m_FaderPageCount, e.pageCount);
        for (const auto& [page, offsets] : e.pages) {
            SCOPED_TRACE(testing::Message() << "fader page " << page);
            edit->SetFaderPage(page);
            for (int fader = 0; fader < FADER_COUNT; ++fader) {
                SCOPED_TRACE(testing::Message() << "fader " << fader);
                const int32_t offset = offsets[static_cast<size_t>(fader)];
                // The base is added just to real offsets; adding it to a negative one would give a
                // plausible id belonging to something else.
                const int32_t id = offset < 0 ? NONE : b + offset;
                EXPECT_EQ(Fader(fader), id);
                EXPECT_EQ(Assigned()[static_cast<size_t>(fader)], id);
                if (offset < 0)
                    continue;
                // Must hold before the moves below, which read the parameter's value and its end
                // values.
                ASSERT_NE(device->Group()->GetParam(id), nullptr);
                // Both ends of the travel are visited, 224 at the top and 0 at the bottom, so a
                // fader that ignores movement can't match both unless the two end values are
                // equal.
                for (const bool top : {true, false}) {
                    Move(fader, top ? 224 : 0);
                    EXPECT_EQ(Value(id), EndValue(id, top));
                }
            }
        }
    }
}

TEST_F(DeviceAlgoSpinelBallTest, TheUserPageTakesTheEnginesAssignmentsOrTheEmptyAddress)
{
    StartEngine(1);
    // Offsets that name no fader parameter of this engine must give the default address, not base
    // plus offset: 36 must not come back as 387 + 36 = 423.
    const struct { const char* name; int32_t offset; bool empty; } cases[] = {
        { "none assigned", -1, true },
        { "an offset without a parameter", 36, true },
        { "an offset past the group", 79, true },
        { "an engine-general offset", 25, true },
        { "Center", S::CENTER, false },
        { "Bypass, the first offset", S::BYPASS, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserFader(3, c.offset);
        // Page 0 is the user page, whose faders take their offsets from the assignments instead of
        // a fixed row.
        edit->SetFaderPage(0);
        // Starts with a non-default address, so a call that left its output untouched would fail
        // the empty cases too.
        ParamAddress address{1, 1, 1};
        // True is expected for the empty cases as well: the editor answers for the fader and the
        // address itself says that nothing is assigned.
        EXPECT_TRUE(edit->GetFaderParam(3, address));
        const ParamAddress want = c.empty ? ParamAddress{} : ParamAddress{Type(), Number(), 387 + c.offset};
        EXPECT_EQ(address, want);
    }
}

TEST_F(DeviceAlgoSpinelBallTest, PagesHoldTheirPanelsAndFieldsAtTheirPlaces)
{
    const Expected e = ReadExpected();
    ASSERT_EQ(e.fields.size(), 29u);
    StartEngine(0);
    EXPECT_EQ(edit->PageCount(), 5);
    for (const Expected::Field& f : e.fields) {
        SCOPED_TRACE(testing::Message() << f.tab << " " << f.offset);
        const int k = TabIndex(f.tab);
        ASSERT_GE(k, 0);
        ParamField* field = FieldAt(k, f.offset);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetRect().left, f.x);
        EXPECT_EQ(field->GetRect().top, f.y);
        EXPECT_EQ(field->GetRect().Width(), f.width);
        // The field's panel is one of the page's with its title, top and height.
        const UiRect& panel = field->GetParent()->GetRect();
        bool found = false;
        for (const Expected::Panel& p : e.panels)
            found = found || (p.tab == f.tab && p.y == panel.top && p.height == panel.Height());
        EXPECT_TRUE(found) << panel.top << " " << panel.Height();
    }
    // The pages sit right of the 60-pixel tab column, 360 wide, with their tabs 56 pixels apart.
    for (int k = 0; k < edit->PageCount(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(edit->Page(k)->GetRect().left, 62);
        EXPECT_EQ(edit->Page(k)->GetRect().right, 422);
        EXPECT_EQ(edit->Page(k)->Tab().GetRect().top - edit->Page(0)->Tab().GetRect().top, 56 * k);
    }
}

TEST_F(DeviceAlgoSpinelBallTest, TheGpiStateEmptiesFormatConvFadersOfItsEngine)
{
    const Expected e = ReadExpected();
    // 26 GPI states for each of 2 engines.
    ASSERT_EQ(e.emptied.size(), 52u);
    for (const auto& [gpi, engine, emptied] : e.emptied) {
        SCOPED_TRACE(testing::Message() << "2043 " << gpi << ", engine " << engine);
        EXPECT_EQ(S::FormatConvOffFader(gpi, engine), emptied != 0);
    }
    // The live editor reads 2043 and touches nothing but its own Format Conv.
    for (int engine : {0, 1}) {
        for (int32_t gpi : {14, 15, 16, 20, 21, 22, 24}) {
            SCOPED_TRACE(testing::Message() << "2043 " << gpi << ", engine " << engine);
            // A fresh start with the word already set covers the state found at opening; later
            // changes to the word are covered separately below.
            StartEngine(engine, {{GPI, gpi}});
            const bool off = S::FormatConvOffFader(gpi, engine);
            ParamAddress format{Type(), Number(), Base() + S::FORMAT_CONV};
            // The return value tells whether the address was altered. When it was, the parameter
            // becomes -1 while type and number stay, so the result differs from a default address.
            EXPECT_EQ(edit->ValidateFaderParam(format), off);
            EXPECT_EQ(format, (ParamAddress{Type(), Number(), off ? -1 : Base() + S::FORMAT_CONV}));
            ParamAddress other{Type(), Number(), Base() + S::CONTENT_STATUS};
            EXPECT_FALSE(edit->ValidateFaderParam(other));
            // XOR with 7 swaps 3 and 4, the two engines' preset types. The parameter id stays this
            // engine's, so the type alone has to make the editor leave it be. The cast is needed
            // because XOR yields an int, which braces won't narrow.
            ParamAddress otherEngine{static_cast<uint8_t>(Type() ^ 7), Number(), Base() + S::FORMAT_CONV};
            EXPECT_FALSE(edit->ValidateFaderParam(otherEngine));
        }
    }
}

TEST_F(DeviceAlgoSpinelBallTest, RemoteStateFollowsTheBoardTheSdiWordAndTheGpiState)
{
    const Expected e = ReadExpected();
    // 2 boards, 13 SDI words, 26 GPI states and 2 engines: 1352 rows, one for each combination.
    ASSERT_EQ(e.states.size(), 2u * 13 * 26 * 2);
    for (const auto& s : e.states) {
        SCOPED_TRACE(testing::Message() << "board " << s[0] << " 2080 " << s[1] << " 2043 " << s[2] << " engine " << s[3]);
        // Columns 0 to 3 are the inputs and 4 to 6 the expected flags, in the member order of
        // RemoteState.
        const S::RemoteState want{s[4] != 0, s[5] != 0, s[6] != 0};
        EXPECT_EQ(S::RemoteStateOf(s[0], s[1], s[2], s[3]), want);
    }
}

// The Main page's Format Conv. field or its indicator, and the Auto page's Detect or "Remote",
// read live from the device's words on both boards.
TEST_F(DeviceAlgoSpinelBallTest, MainAndAutoPagesShowWhatTheRemoteControlTookOver)
{
    // Engine is zero-based here while the names count from 1. GPI 24 leaves engine 0 alone but
    // takes over engine 1. SDI 12 does so on board 0 and has no effect on board 1, where the GPI
    // word still works, as the bypass case shows. The text is checked even while the indicator is
    // hidden.
    const struct { const char* name; int32_t board, sdi, gpi; int engine; bool indicator; const char* text; bool remote; } cases[] = {
        { "nothing forced", 0, 0, 0, 0, false, "Off (Rem)", false },
        { "GPI up-mix E2 on engine 1", 0, 0, 24, 0, false, "Off (Rem)", false },
        { "GPI up-mix E2 on engine 2", 0, 0, 24, 1, true, "Osprey", true },
        { "GPI format bypass both", 1, 0, 16, 1, true, "Off (Rem)", false },
        { "GPI bypass all keeps the field", 0, 0, 20, 0, false, "Off (Rem)", false },
        { "SDI format off E1", 0, 1, 0, 0, true, "Off (Rem)", false },
        { "SDI up-mix both", 0, 12, 0, 1, true, "Osprey", true },
        { "SDI word on an AES board", 1, 12, 0, 1, false, "Off (Rem)", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(c.engine, {{BOARD, c.board}, {SDI, c.sdi}, {GPI, c.gpi}});
        // Going to another tab first makes the switch to Main a real page change.
        ShowTab(S::LIMIT);
        ShowTab(S::MAIN);
        EXPECT_EQ(edit->FormatIndicator().IsVisible(), c.indicator);
        EXPECT_EQ(edit->FormatIndicator().Value(), c.text);
        ASSERT_NE(FieldAt(S::MAIN, S::FORMAT_CONV), nullptr);
        EXPECT_EQ(FieldAt(S::MAIN, S::FORMAT_CONV)->IsVisible(), !c.indicator);
        // The Detect indicator doesn't exist until the Auto page has been shown, so null is right
        // here on both boards.
        EXPECT_EQ(edit->DetectIndicator(), nullptr);
        ShowTab(S::AUTO);
        if (c.board != 0) {
            // With the AES board the Auto page never makes its indicator.
            EXPECT_EQ(edit->DetectIndicator(), nullptr);
            EXPECT_TRUE(FieldAt(S::AUTO, S::DETECT)->IsVisible());
            continue;
        }
        ASSERT_NE(edit->DetectIndicator(), nullptr);
        EXPECT_EQ(edit->DetectIndicator()->Value(), "Remote");
        EXPECT_EQ(edit->DetectIndicator()->IsVisible(), c.remote);
        // Field and indicator share one place: exactly one of them is visible at a time.
        EXPECT_EQ(FieldAt(S::AUTO, S::DETECT)->IsVisible(), !c.remote);
    }
}

TEST_F(DeviceAlgoSpinelBallTest, WordsChangedByTheUnitRedrawThePages)
{
    StartEngine(1, {{BOARD, 0}});
    // Auto is visited first so that its Detect indicator exists; the SDI checks below read it
    // while Main is the page in front.
    ShowTab(S::AUTO);
    ShowTab(S::MAIN);
    System(GPI, 24);
    EXPECT_TRUE(edit->FormatIndicator().IsVisible());
    EXPECT_EQ(edit->FormatIndicator().Value(), "Osprey");
    System(GPI, 0);
    EXPECT_FALSE(edit->FormatIndicator().IsVisible());
    EXPECT_TRUE(FieldAt(S::MAIN, S::FORMAT_CONV)->IsVisible());
    // The SDI word moves both pages on the SDI board.
    System(SDI, 11);
    EXPECT_TRUE(edit->FormatIndicator().IsVisible());
    ASSERT_NE(edit->DetectIndicator(), nullptr);
    EXPECT_TRUE(edit->DetectIndicator()->IsVisible());
    EXPECT_FALSE(FieldAt(S::AUTO, S::DETECT)->IsVisible());
    System(SDI, 0);
    EXPECT_FALSE(edit->DetectIndicator()->IsVisible());
    EXPECT_TRUE(FieldAt(S::AUTO, S::DETECT)->IsVisible());
}

TEST_F(DeviceAlgoSpinelBallTest, AGpiChangeReevaluatesExactlyTheFadersOnFormatConv)
{
    StartEngine(0);
    // Fader 0 gets a different parameter as a control: it must stay assigned and stay out of the
    // mask.
    UserFader(0, S::CONTENT_STATUS);
    UserFader(2, S::FORMAT_CONV);
    UserFader(4, S::FORMAT_CONV);
    // 0x3F has bits 0 to 5 set, one per fader, so the six are assigned before the GPI word
    // changes.
    device->UpdateFaders(0x3F);
    EXPECT_EQ(Assigned()[2], 298 + S::FORMAT_CONV);
    // Cleared so that the mask read next stems from the GPI change and not from the setup.
    device->faderMasks.clear();
    System(GPI, 15);   // engine 2's bypass: nothing on this engine moves, but the faders are asked again
    ASSERT_FALSE(device->faderMasks.empty());
    // Bits 2 and 4 are the faders on Format Conv.: 4 + 16 = 0x14.
    EXPECT_EQ(device->faderMasks.back(), 0x14u);
    EXPECT_EQ(Assigned()[2], 298 + S::FORMAT_CONV);
    device->faderMasks.clear();
    System(GPI, 14);
    ASSERT_FALSE(device->faderMasks.empty());
    EXPECT_EQ(device->faderMasks.back(), 0x14u);
    EXPECT_EQ(Assigned()[0], 298 + S::CONTENT_STATUS);
    EXPECT_EQ(Assigned()[2], NONE);
    EXPECT_EQ(Assigned()[4], NONE);
    // The user assignments outlive the blocked state, so fader 2 gets its parameter back without
    // being assigned again.
    System(GPI, 0);
    EXPECT_EQ(Assigned()[2], 298 + S::FORMAT_CONV);
}

TEST_F(DeviceAlgoSpinelBallTest, TheModeButtonSwapsTheMuteAndSoloRows)
{
    StartEngine(1);
    ShowTab(S::LEVEL);
    UiBall* level = edit->Page(S::LEVEL);
    // The cast gives null if the place is absent or isn't a button, and the assertion stops before
    // it is pressed.
    auto* mode = dynamic_cast<ButtonBall*>(FindPlace(level, AvocetUpmixPlaces::SELECT_ID));
    ASSERT_NE(mode, nullptr);
    // Counts visible places among six consecutive ids, so a half-switched row shows up as a number
    // between 0 and 6. Each id must exist, as the lookup is dereferenced unchecked.
    const auto rowShown = [level](int32_t firstId) {
        int shown = 0;
        for (int32_t c = 0; c < 6; ++c)
            shown += FindPlace(level, firstId + c)->IsVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(Value(387 + S::MUTE_SOLO_ROW), 0);
    EXPECT_EQ(rowShown(AvocetUpmixPlaces::MUTE_IDS), 6);
    EXPECT_EQ(rowShown(AvocetUpmixPlaces::SOLO_IDS), 0);
    // The second line names the row that a press would bring up, not the one on show: "Solo" while
    // the mutes are visible, "Mute" while the solos are.
    EXPECT_EQ(mode->Text(1), "Solo");
    Press(*mode);
    EXPECT_EQ(Value(387 + S::MUTE_SOLO_ROW), 1);
    EXPECT_EQ(rowShown(AvocetUpmixPlaces::MUTE_IDS), 0);
    EXPECT_EQ(rowShown(AvocetUpmixPlaces::SOLO_IDS), 6);
    EXPECT_EQ(mode->Text(0), "Select");
    EXPECT_EQ(mode->Text(1), "Mute");
    // The unit sets it back: the rows follow.
    Report(Type(), Number(), 387 + S::MUTE_SOLO_ROW, 0);
    EXPECT_EQ(rowShown(AvocetUpmixPlaces::MUTE_IDS), 6);
    EXPECT_EQ(mode->Text(1), "Solo");
}

// The Main page's algorithm box: "Algorithm" over the algorithm's name at (290, 16), 190 by 38.
TEST_F(DeviceAlgoSpinelBallTest, TheAlgorithmBoxStandsRightOfTheName)
{
    StartEngine(0);
    ASSERT_NE(edit->Page(0), nullptr);
    // UiRect takes edges, not sizes, hence the sums: right is 480 and bottom is 54.
    EXPECT_EQ(edit->Page(0)->AlgorithmName().GetRect(), UiRect(290, 16, 290 + 190, 16 + 38));
    EXPECT_EQ(edit->Page(0)->NameBox().GetRect().left, 20);
}

// The row word shows the mutes at 0, the solos at 1, and neither row for any other value.
TEST_F(DeviceAlgoSpinelBallTest, ARowWordOtherThanZeroOrOneHidesBothRows)
{
    StartEngine(1);
    ShowTab(S::LEVEL);
    UiBall* level = edit->Page(S::LEVEL);
    const auto rowShown = [level](int32_t firstId) {
        int shown = 0;
        for (int32_t c = 0; c < 6; ++c)
            shown += FindPlace(level, firstId + c)->IsVisible() ? 1 : 0;
        return shown;
    };
    // The cases run in order on one editor. The last returns to 0 after the values that hide both
    // rows, showing that the mutes come back.
    const struct { int32_t value; int mutes, solos; } cases[] = {
        {0, 6, 0}, {1, 0, 6}, {2, 0, 0}, {-1, 0, 0}, {255, 0, 0}, {0, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Report(Type(), Number(), 387 + S::MUTE_SOLO_ROW, c.value);
        EXPECT_EQ(rowShown(AvocetUpmixPlaces::MUTE_IDS), c.mutes);
        EXPECT_EQ(rowShown(AvocetUpmixPlaces::SOLO_IDS), c.solos);
    }
}

}  // namespace DeviceAlgoSpinelBallTestLocal
