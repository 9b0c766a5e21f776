// The "Search" tab of the Finch library's Recall page on a simulated Finch: every control runs the
// search (categories checked against the Python reference over the unit's own search words), the
// count text, "Reset", the selection and first row kept over a new search, the recall and the info
// of the search row, the way back to the "Bank" tab, and a new search when the directory changes.
#include "units/wren_finch/FinchSearchPage.h"

#include "tests/support/WaitFor.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "tests/units/wren_finch/FinchSearchOracle.h"
#include "ui/UiNotify.h"
#include "units/wren_finch/FinchBall.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace FinchSearchPageTestLocal {

using namespace devtest;
using namespace sysexkit;
using Settings = FinchPresetSearch::Settings;

// The filter bit of one category entry. Entries count like the rows of a search column, so
// Click(0, 2) is expected to put Bit(0, 2) into the filter. A group and entry that GetCategory
// does not know fails the calling test.
uint32_t Bit(int group, int entry)
{
    std::string name;
    uint32_t mask = 0;
    EXPECT_TRUE(FinchWizardFilter::GetCategory(group, entry, name, mask));
    return mask;
}

// Both ends are included: Range(129, 132) gives four numbers, and a first above last gives none.
std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// Factory banks 0 and 1 (4 presets each) and 2 (20), user bank 32 with slots 1 and 2; every fifth
// preset has no search information.
class FinchSearchRoad : public SimUnitBallTest<FinchBall, FinchSyncTask> {
protected:
    // The order matters: the unit must be open before its pages can be shown, and the "Search" tab
    // is activated last, so each test starts with the tab open and the factory presets listed.
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        Open("finch", FinchFamily::Record(), "Sim1_Finch_1", 0x510000);
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&Recall());
        Recall().UpdateButtons();
        Search().GetTab().SendNotify(NOTIFY_ACTIVATED, 0);
    }
    std::vector<std::string> SimArguments() const override
    {
        // A preset's number is bank * 128 + slot with slots from 1, so these banks hold 1-4,
        // 129-132, 257-276 and, in user bank 32, 4097 and 4098. The header range counts from 0:
        // 0-1 are slots 1 and 2.
        return {"--banks", "1:0-2,32", "--bank-size", "1:2=20", "--headers", "1:32=0-1"};
    }
    SysExLibraryBasePage& Recall() { return ball->GetLibraryPage().GetRecallPage(); }
    FinchSearchPage& Search() { return ball->GetSearchPage(); }
    void Click(int group, int row)
    {
        // Row 0 is "All" and the entries start at row 1. The extra 5 puts the click inside the row
        // instead of on its upper edge.
        Search().GetColumn(group).OnLButtonDown(0, 10, row * FinchSearchPage::ROW_HEIGHT + 5);
    }
    // Sets the text and then sends the notification that ends an edit, which the page answers with
    // a search.
    void TypeText(const std::string& text)
    {
        Search().GetTextField().SetText(text.c_str());
        Search().GetTextField().SendNotify(NOTIFY_EDIT_DONE, 0);
    }
    // The preset numbers in the order of the rows. A row without a header, such as the <Empty>
    // row, is skipped, so a search without results gives an empty vector.
    std::vector<int> Listed()
    {
        std::vector<int> numbers;
        for (int32_t row = 0; row < Search().GetList().GetCount(); ++row)
            if (const PresetHeader* h = Search().GetList().GetRow(row))
                numbers.push_back(h->GetNumber());
        return numbers;
    }
    // The presets the reference lets through `settings`' categories, from the unit's directory.
    std::vector<int> Expected(const Settings& settings)
    {
        // Banks and headers are walked by position until the unit has no more, which gives the
        // order the page is expected to list them in. Banks from 32 up are user banks and count
        // only with showUser. The text of the settings is not looked at, so a step with a text
        // must name its presets itself.
        std::vector<PresetHeader> headers;
        BankInfo bank;
        PresetHeader header;
        for (int position = 0; Unit()->CopyBankInfo(1, position, bank); ++position)
            for (int i = 0; Unit()->GetPresetHeader(1, bank.GetNumber(), i, header); ++i)
                if (bank.GetNumber() < 32 || settings.showUser)
                    headers.push_back(header);
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        for (const PresetHeader& h : headers)
            pairs.emplace_back(h.GetCategoryWord(), settings.filter);
        const auto verdicts = finchtest::AskOracle(pairs);
        std::vector<int> numbers;
        // The verdicts stand in the order of the pairs. When the reference did not run there are
        // none, and the second bound keeps the loop from reading past them.
        for (size_t i = 0; i < headers.size() && i < verdicts.size(); ++i)
            if (verdicts[i].passes)
                numbers.push_back(headers[i].GetNumber());
        return numbers;
    }
    // The row is a position in the current search result, so it changes with the filter; -1 means
    // not listed.
    int RowOf(int number)
    {
        const std::vector<int> listed = Listed();
        const auto it = std::find(listed.begin(), listed.end(), number);
        return it == listed.end() ? -1 : static_cast<int>(it - listed.begin());
    }
    // Selects through the slider, as a user would, and not by setting the list's row. An unlisted
    // preset fails the test before the slider is touched.
    void Select(int number)
    {
        const int row = RowOf(number);
        ASSERT_GE(row, 0) << number << " is not listed";
        Search().GetSlider().SetValue(row);
        Search().GetSlider().Slider().SendNotify(NOTIFY_ACTIVATED, 0);
    }
    // 0 stands for no selected header; preset numbers start at 1.
    int Selected()
    {
        const PresetHeader* row = Search().GetList().GetSelectedRow();
        return row ? row->GetNumber() : 0;
    }
};

// The steps build on one another, and each row's settings are the whole state expected after it,
// not the change. Click(0, 5) after Click(0, 2) therefore expects Bit(0, 5) without Bit(0, 2),
// while the Size bit set in between stays.
TEST_F(FinchSearchRoad, EveryControlRunsTheSearch)
{
    ASSERT_TRUE(Search().IsShown());
    EXPECT_FALSE(Recall().GetListFrame().IsVisible());
    const auto user = [&] { Search().GetShowUser().SendNotify(NOTIFY_ACTIVATED, 0); };
    const auto reset = [&] { Search().GetReset().SendNotify(NOTIFY_ACTIVATED, 0); };
    // 4 + 4 + 20 = 28 presets in number order. With a filter of 0 the presets without search
    // information are listed too.
    const std::vector<int> factory = [] {
        std::vector<int> n = Range(1, 4);
        for (const std::vector<int>& r : {Range(129, 132), Range(257, 276)})
            n.insert(n.end(), r.begin(), r.end());
        return n;
    }();
    std::vector<int> everything = factory;
    everything.insert(everything.end(), {4097, 4098});
    // An empty `listed` hands the step to the reference, so this table cannot express a search
    // without results; OneAndNoResult does that. "ENG 26" finds 260 to 269 by name, and the
    // comment text ending in 4 finds 4, 4097 and 4098.
    const struct {
        const char* what;
        std::function<void()> act;
        Settings settings;
        std::vector<int> listed;   // empty: as the reference says
    } steps[] = {
        {"the tab opened: every factory preset", [] {}, {}, factory},
        {"Source: Vocal Lead", [&] { Click(0, 2); }, {"", Bit(0, 2), false}, {}},
        {"Size: Small as well", [&] { Click(1, 2); }, {"", Bit(0, 2) | Bit(1, 2), false}, {}},
        {"Source: Kick replaces Vocal Lead", [&] { Click(0, 5); }, {"", Bit(0, 5) | Bit(1, 2), false}, {}},
        {"Source: All empties the group", [&] { Click(0, 0); }, {"", Bit(1, 2), false}, {}},
        {"Origin: Emulate, with the user banks", [&] { Click(2, 4); user(); }, {"", Bit(1, 2) | Bit(2, 4), true}, {}},
        {"Reset clears the three at once", reset, {}, factory},
        {"upper-case text over the names", [&] { TypeText("ENG 26"); }, {"ENG 26", 0, false}, Range(260, 269)},
        {"mixed-case text over the comments", [&] { TypeText("Comment OF preset 4"); user(); },
         {"Comment OF preset 4", 0, true}, {4, 4097, 4098}},
        {"spaces only are no text", [&] { TypeText("   "); }, {"   ", 0, true}, everything},
        {"Reset again", reset, {}, factory},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(ball->m_search.filter, s.settings.filter);
        EXPECT_EQ(ball->m_search.text, s.settings.text);
        EXPECT_EQ(ball->m_search.showUser, s.settings.showUser);
        const std::vector<int> expected = s.listed.empty() ? Expected(s.settings) : s.listed;
        // A reference that did not run gives an empty list, which must not pass as agreement with
        // an empty page.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Listed(), expected);
        EXPECT_EQ(Search().GetCount().Text(), "Found " + std::to_string(expected.size()) + " presets");
        EXPECT_EQ(Search().GetTextField().Text(), s.settings.text);
        EXPECT_EQ(Search().GetShowUser().IsSelected(), s.settings.showUser);
        // "All" is chosen exactly when the filter has no bit of that group: with Bit(0, 2) alone
        // it is off in group 0 and on in the others.
        for (int g = 0; g < FinchWizardFilter::GROUPS; ++g)
            EXPECT_EQ(Search().GetColumn(g).IsChosen(0), (s.settings.filter & FinchWizardFilter::Categories()[g].mask) == 0)
                << "group " << g;
        // The slider ends at the last row, counted from 0: 27 for the 28 factory presets.
        EXPECT_EQ(Search().GetSlider().Slider().Second(), static_cast<int32_t>(expected.size()) - 1);
    }
}

TEST_F(FinchSearchRoad, OneAndNoResult)
{
    const struct { const char* text; const char* count; std::vector<int> listed; } cases[] = {
        {"eng 4097", "Found 1 preset", {4097}},
        {"zzz", "Found 0 presets", {}},
    };
    // Preset 4097 lies in a user bank, so the first case needs the user banks shown.
    Search().GetShowUser().SendNotify(NOTIFY_ACTIVATED, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TypeText(c.text);
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Search().GetCount().Text(), c.count);
    }
    // These checks rely on "zzz" being the last case, as they look at the page it leaves behind.
    EXPECT_EQ(Search().GetList().GetSelectedRow(), nullptr) << "the one <Empty> row";
    EXPECT_EQ(Recall().GetSelectedName().Text(), "<Empty>");
}

// A search changes the row numbers, so the selection has to follow the preset and not the row.
// When the preset drops out, the selection falls back to row 0.
TEST_F(FinchSearchRoad, TheSelectionAndTheFirstRowStayOverANewSearch)
{
    // Preset 263 carries "Vocal Lead", 264 does not.
    Select(263);
    EXPECT_EQ(Selected(), 263);
    EXPECT_EQ(Recall().GetSelectedName().Text(), "Eng 263");
    Click(0, 2);
    EXPECT_EQ(Selected(), 263) << "still listed, still selected";
    EXPECT_EQ(Search().GetSlider().Slider().Value(), Search().GetList().m_selected);
    // "All" brings 264 back into the list, without which it could not be selected.
    Click(0, 0);
    Select(264);
    Click(0, 2);
    EXPECT_EQ(RowOf(264), -1);
    EXPECT_EQ(Search().GetList().m_selected, 0) << "gone: the first row";

    // A row chosen in the list moves the slider; a new search keeps the rows in view.
    Click(0, 0);
    FinchSearchPage& search = Search();
    // With 28 rows and at most 19 visible, the list can scroll to row 9 at least, so ScrollTo(5)
    // is not cut short.
    ASSERT_LT(search.GetList().VisibleRows(), 20);
    search.GetList().ScrollTo(5);
    search.GetList().SetSelection(7);
    search.GetList().SendNotify(NOTIFY_SELECTION_CHANGED, 0);
    EXPECT_EQ(search.GetSlider().Slider().Value(), 7);
    // The user presets are added behind the 28 factory rows, so rows 5 and 7 still mean the same
    // presets.
    search.GetShowUser().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(search.GetList().m_firstRow, 5);
    EXPECT_EQ(search.GetList().m_selected, 7);
}

TEST_F(FinchSearchRoad, RecallAndInfoTakeTheSearchRowAndTheBankTabComesBack)
{
    const int before = ball->GetSelectedPreset();
    Select(263);
    EXPECT_EQ(ball->GetSelectedPreset(), before) << "the bank list's selection is left alone";
    Recall().PressInfo();
    EXPECT_EQ(Recall().GetLastMessage(), "Preset: Eng 263\n\nComment of preset 263");
    Recall().Answer(DialogBall::ID_OK);
    // Clears the unit's record, so the comparison below sees just this recall and would also catch
    // a second one.
    unit->Command("forget");
    Recall().PressAction();
    EXPECT_TRUE(WaitFor([&] { return unit->Asked("L") == std::vector<std::string>{"1:263:0:1"}; }))
        << unit->Command("asked L");

    Recall().GetBankTab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(Search().IsShown());
    EXPECT_FALSE(Search().IsVisible());
    EXPECT_TRUE(Recall().GetListFrame().IsVisible());
    // Back on the "Bank" tab the name shown must come from the bank list's row again, not from
    // preset 263 of the search.
    const PresetHeader* row = Recall().GetPresetList().GetSelectedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Recall().GetSelectedName().Text(), row->GetName());
    // Back on the "Search" tab the settings are the ball's, as they were.
    Click(0, 2);
    Search().GetTab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(ball->m_search.filter, Bit(0, 2));
}

TEST_F(FinchSearchRoad, ADirectoryChangeRunsTheSearch)
{
    Search().GetShowUser().SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_GE(RowOf(4098), 0);
    Unit()->PresetCommand(1, 4098, SysExLibraryBasePage::COMMAND_DELETE, 1);
    // The deletion is answered by the unit in its own time, and the test hands the change to the
    // pages itself: each try distributes the changes and ticks the page before looking at the
    // list.
    EXPECT_TRUE(WaitFor([&] {
        ball->DistributeChangedParams();
        Recall().Tick(0, 0);
        return RowOf(4098) < 0;
    }));
    // The neighbour is still there, so the row went because of the deletion and not because the
    // list was emptied.
    EXPECT_GE(RowOf(4097), 0);
}

}  // namespace FinchSearchPageTestLocal
