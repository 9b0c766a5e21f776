// The Finch library's "Wizard" sheet on the Store page with a simulated Finch: it opens on the
// unit's search word, a heading sets and clears its group, "Enable"/"Wizard" hides the fields and
// takes bit 31 away, "OK" (and Enter) writes all four bytes even unchanged, "Cancel" (and Escape)
// writes nothing, and the next store keeps the word in the stored preset.
#include "units/wren_finch/FinchStoreWizard.h"

#include "platform/winapi.h"
#include "tests/support/WaitFor.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/UiNotify.h"
#include "units/wren_finch/FinchBall.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"
#include "units/wren_finch/FinchWizardFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace FinchStoreWizardTestLocal {

using namespace devtest;
using namespace sysexkit;
// The bit that marks a word as carrying search information; "Enable" switches it, and the category
// bits lie below it.
constexpr uint32_t VALID = FinchWizardFilter::VALID;
// As four bytes, highest first, this is 128, 0, 8, 1.
constexpr uint32_t START = VALID | 0x1u | 0x800u;   // "Popular" and "Small"

// Puts a known search word into the unit's edit preset and opens the Store page, so each test can
// compare what the sheet shows and what the unit receives against START.
class FinchWizardRoad : public SimUnitBallTest<FinchBall, FinchSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        Open("finch", FinchFamily::Record(), "Sim1_Finch_1", 0x510000);
        // The word lives in four parameters, ids 40 to 43, one byte each with the highest first.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(unit->Command("set 1 0 " + std::to_string(40 + i) + " " + std::to_string(Byte(START, i))), "OK");
        // Id 43 was set last, so its arrival is the sign to go on. The sheet opens on the word the
        // program holds, which must be START by then.
        ASSERT_TRUE(WaitFor([&] { return HasArrived(1, 0, 43, static_cast<int32_t>(Byte(START, 3))); }));
        ball->ShowPage(SysExUnitBall::ID_LIBRARY);
        ball->GetLibraryPage().ShowSubPage(&Store());
        Store().UpdateButtons();
        // Drops the record of the traffic so far, so later comparisons start from an empty list.
        unit->Command("forget");
    }
    std::vector<std::string> SimArguments() const override
    {
        // Slots 1 and 2 of user bank 32 are filled and slot 3 is free, which
        // TheNextStoreKeepsTheWord needs.
        return {"--banks", "1:0,32", "--headers", "1:32=0-1"};
    }
    // Byte 0 is the highest; i must stay within 0 to 3, as a larger one would shift by a negative
    // count.
    static uint32_t Byte(uint32_t word, int i) { return (word >> (24 - 8 * i)) & 0xFF; }
    // What the unit records when the word is written, in sending order. For START that is
    // 1:0:40=128, 1:0:41=0, 1:0:42=8 and 1:0:43=1.
    static std::vector<std::string> Messages(uint32_t word)
    {
        std::vector<std::string> items;
        for (int i = 0; i < 4; ++i)
            items.push_back("1:0:" + std::to_string(40 + i) + "=" + std::to_string(Byte(word, i)));
        return items;
    }
    SysExLibraryBasePage& Store() { return ball->GetLibraryPage().GetStorePage(); }
    FinchStoreWizard& Wizard() { return ball->GetStoreWizard(); }
    FinchWizardFilterSheet& Sheet() { return Wizard().GetSheet(); }
    void OpenSheet()
    {
        Wizard().GetButton().SendNotify(NOTIFY_ACTIVATED, 0);
        ASSERT_TRUE(Sheet().IsOpen());
        ASSERT_EQ(Sheet().GetParent(), &Store());
    }
    void Press(int column, int row) { Sheet().Field(column, row).OnLButtonDown(0, 5, 5); }
    // The parameter messages of ids 40..43 the unit received once `count` of them are there.
    std::vector<std::string> Received(size_t count)
    {
        // A timeout is not reported here: the list is returned as it stands, and the caller's
        // comparison shows messages that are missing as well as any beyond the count.
        std::vector<std::string> items;
        WaitFor([&] {
            items = unit->Asked("D");
            return items.size() >= count;
        });
        return items;
    }
};

// Each case opens the sheet, edits, and ends it by one of the four ways out. The cases run on the
// same unit, so a word written in one is the start of the next, while a cancelled one leaves no
// trace.
TEST_F(FinchWizardRoad, OkWritesTheWordAndCancelNothing)
{
    const auto ok = [&] { Sheet().GetOk().SendNotify(NOTIFY_ACTIVATED, 0); };
    const auto enter = [&] { Sheet().OnKeyDown(VK_RETURN, 0, 0); };
    const auto cancel = [&] { Sheet().GetCancel().SendNotify(NOTIFY_ACTIVATED, 0); };
    const auto escape = [&] { Sheet().OnKeyDown(VK_ESCAPE, 0, 0); };
    // An entry's bit is its group's lowest bit shifted by row - 1: Press(0, 3) is 0x4, Press(1, 5)
    // is 0x400 << 4 = 0x4000 and Press(2, 4) is 0x10000 << 3 = 0x80000. The last case loses the
    // valid bit but keeps its category bits.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::function<void()> finish;
        bool written;
        uint32_t word;   // what the sheet holds at the end
    } cases[] = {
        {"OK unchanged still writes all four", [] {}, ok, true, START},
        {"Enter is OK", [&] { Press(0, 3); }, enter, true, START | 0x4u},
        {"Cancel after a change writes nothing", [&] { Press(1, 5); }, cancel, false, START | 0x4u | 0x4000u},
        {"Escape is Cancel", [&] { Press(2, 4); }, escape, false, START | 0x4u | 0x80000u},
        {"a field pressed twice is off again", [&] { Press(2, 1); Press(2, 1); }, ok, true, START | 0x4u},
        {"without Enable no search information", [&] { Sheet().GetEnable().SendNotify(NOTIFY_ACTIVATED, 0); }, ok,
         true, 0x4u | 0x1u | 0x800u},
    };
    // The word the unit should hold; it moves on only in cases that write.
    uint32_t unitWord = START;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit->Command("forget");
        OpenSheet();
        EXPECT_EQ(Sheet().GetWord(), unitWord) << "the sheet opens on the unit's word";
        c.edit();
        EXPECT_EQ(Sheet().GetWord(), c.word);
        c.finish();
        EXPECT_FALSE(Sheet().IsOpen());
        if (c.written)
            unitWord = c.word;
        // A last OK marks the end: nothing may come before its four messages.
        OpenSheet();
        // Waiting cannot prove that nothing was sent, so this second OK sends four known messages.
        // After a Cancel exactly these four are expected, after an OK eight; a stray write would
        // stand before them.
        ok();
        std::vector<std::string> expected = c.written ? Messages(c.word) : std::vector<std::string>{};
        const std::vector<std::string> last = Messages(unitWord);
        expected.insert(expected.end(), last.begin(), last.end());
        EXPECT_EQ(Received(expected.size()), expected);
        // Also asks the unit for its values, so the bytes were taken and not just received.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(unit->Command("get 1 0 " + std::to_string(40 + i)), "OK " + std::to_string(Byte(unitWord, i)));
    }
}

// Works on the open sheet alone: where the fields are placed, which bits they stand for, and how a
// heading and "Enable" act on the word. It ends with "Cancel".
TEST_F(FinchWizardRoad, HeadingsAndTheEnableButton)
{
    OpenSheet();
    // The sheet's control must be bound to the very parameter object the ball uses, not to one of
    // its own.
    EXPECT_EQ(Sheet().GetAutoInfo().GetParam(), ball->GetParamGroup(0, FinchFamily::UTIL_GROUP)->GetParam(12));
    EXPECT_TRUE(Sheet().GetEnable().IsSelected());
    // Row 0 is the heading and its mask spans the whole group. Origin's heading covers six bits,
    // 0x3F0000, though the group has four entries.
    const struct { int column, row; const char* caption; uint32_t mask; } fields[] = {
        {0, 0, "Source", 0x3FF}, {0, 2, "Vocal Lead", 0x2}, {1, 0, "Size", 0xFC00},
        {2, 0, "Origin", 0x3F0000}, {2, 1, "Origin A", 0x10000}, {2, 4, "Emulate", 0x80000},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.caption);
        EXPECT_EQ(Sheet().Field(f.column, f.row).GetParent(), &Sheet().GetCategoryPanel());
        EXPECT_EQ(Sheet().Field(f.column, f.row).Text(), f.caption);
        EXPECT_EQ(Sheet().Field(f.column, f.row).Mask(), f.mask);
    }
    EXPECT_EQ(Sheet().Field(2, 5).GetParent(), nullptr) << "Origin has four entries";
    for (int row = 0; row < FinchWizardFilterSheet::ROWS; ++row)
        EXPECT_EQ(Sheet().Field(3, row).GetParent(), nullptr) << "the fourth column stays empty";

    // "Popular" set: the heading sets the whole group, then clears it; the heading never lights.
    Press(0, 0);
    // The group was partly set, with "Popular" alone, so the first press fills it. Once it is full
    // the next press clears it, and "Popular" goes too.
    EXPECT_EQ(Sheet().GetWord(), START | 0x3FFu);
    EXPECT_TRUE(Sheet().Field(0, 9).IsLit());
    EXPECT_FALSE(Sheet().Field(0, 0).IsLit());
    Press(0, 0);
    EXPECT_EQ(Sheet().GetWord(), START & ~0x3FFu);
    EXPECT_FALSE(Sheet().Field(0, 1).IsLit());
    EXPECT_TRUE(Sheet().Field(1, 2).IsLit()) << "other groups untouched";

    Sheet().GetEnable().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(Sheet().GetEnable().IsSelected());
    // A field that is not shown has no parent, so the hidden state is checked on each field of the
    // grid.
    for (int column = 0; column < FinchWizardFilterSheet::COLUMNS; ++column)
        for (int row = 0; row < FinchWizardFilterSheet::ROWS; ++row)
            EXPECT_EQ(Sheet().Field(column, row).GetParent(), nullptr) << column << "/" << row;
    // The second press puts the fields back into the panel.
    Sheet().GetEnable().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_EQ(Sheet().Field(0, 0).GetParent(), &Sheet().GetCategoryPanel());
    Sheet().GetCancel().SendNotify(NOTIFY_ACTIVATED, 0);
}

// Follows the word from the sheet through the edit preset into a stored preset, then back into the
// program's directory.
TEST_F(FinchWizardRoad, TheNextStoreKeepsTheWord)
{
    OpenSheet();
    Press(0, 5);   // Kick
    const uint32_t word = START | 0x10u;
    Sheet().GetOk().SendNotify(NOTIFY_ACTIVATED, 0);
    // The unit must have the four bytes before the store, as the store is expected to take them
    // from its edit preset.
    ASSERT_EQ(Received(4), Messages(word));

    // Slot 3 of user bank 32 is empty: the store goes out without a question.
    SysExBankListBoxBall& banks = Store().GetBankList();
    // The store list starts at user bank 32; the slot chosen below is counted within it.
    ASSERT_EQ(banks.GetRow(0)->GetNumber(), 32);
    // Rows count from 0, so row 2 is slot 3 and the preset number is 32 * 128 + 3 = 4099.
    Store().GetPresetList().SetSelection(2);
    Store().Notify(NOTIFY_SELECTION_CHANGED, &Store().GetPresetList(), 0);
    ASSERT_EQ(ball->GetSelectedPreset(), 32 * 128 + 3);
    Store().PressAction();
    std::string reply;
    ASSERT_TRUE(WaitFor([&] {
        // Until the store is done the slot does not answer as used, so the question is repeated.
        // "OK used " is eight characters long, and the preset's bytes follow it in hex.
        reply = unit->Command("preset 1 4099");
        return reply.rfind("OK used ", 0) == 0;
    })) << reply;
    const std::string image = reply.substr(8);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", word);
    // Two hex digits stand for one byte, so byte 126 starts at character 252, and the word's four
    // bytes take eight digits.
    EXPECT_EQ(image.substr(126 * 2, 8), hex) << "the stored header carries the word";
    // The program reads the stored preset's header with the word.
    EXPECT_TRUE(WaitFor([&] {
        BankInfo bank;
        PresetHeader header;
        return Unit()->GetPresetHeaderByNumber(1, 4099, 0, bank, header) && header.GetCategoryWord() == word;
    }));
}

}  // namespace FinchStoreWizardTestLocal
