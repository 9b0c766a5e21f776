// The library's lists from a directory: which banks each page takes, the slots a bank shows, the
// placeholders of the Store page, the selection, and the row labels.
#include "units/sysex_common/SysExLibraryLists.h"

#include "comm/sync/SyncBaseTask.h"
#include "tests/units/sysex_common/SysExDirectoryTask.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace SysExLibraryListsTestLocal {

using Mode = SysExLibraryLists::Mode;

using DirectoryTask = SysExDirectoryTask;

// Reduces the rows to their bank numbers in list order, so one vector comparison checks content,
// order and length together.
std::vector<int> Numbers(const std::vector<BankInfo>& rows)
{
    std::vector<int> out;
    for (const BankInfo& b : rows)
        out.push_back(b.GetNumber());
    return out;
}

// One string per row: the slot, then the name, with "~" before the name when the row is not used.
// The Store placeholder of slot 2 reads "2 ~<Empty>".
std::vector<std::string> Names(const std::vector<PresetHeader>& rows)
{
    std::vector<std::string> out;
    for (const PresetHeader& h : rows)
        out.push_back(std::to_string(SysExLibraryLists::SlotOf(h.GetNumber())) + (h.GetUsed() ? " " : " ~") + h.GetName());
    return out;
}

TEST(SysExLibraryLists, LabelsBanksAndSlots)
{
    // The F labels count from bank 0 and the U labels start again at bank 32, both from 1: bank 31
    // is F32, bank 32 is U1, bank 127 is 127 - 31 = U96.
    const struct { int bank; const char* label; } banks[] = {{0, "F1:"}, {31, "F32:"}, {32, "U1:"}, {33, "U2:"}, {127, "U96:"}};
    for (const auto& c : banks) {
        SCOPED_TRACE(c.bank);
        EXPECT_EQ(SysExLibraryLists::BankLabel(c.bank), c.label);
    }
    // Preset numbers start at 1, so the slot is (number - 1) % 128 + 1. Number 256 is slot 128 of
    // bank 1, not slot 0 of bank 2, and 4225 = 33 * 128 + 1 is slot 1.
    const struct { int number, slot; } slots[] = {{1, 1}, {128, 128}, {129, 1}, {256, 128}, {4225, 1}};
    for (const auto& c : slots) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(SysExLibraryLists::SlotOf(c.number), c.slot);
    }
    // Whole-bank lists: the factory bank's digit, "U" for banks 32..63, "C" from 64 on.
    const struct { int number; const char* label; } whole[] = {
        {1, "001"}, {2 * 128 + 5, "205"}, {9 * 128 + 128, "9128"}, {33 * 128 + 3, "U03"}, {32 * 128 + 1, "U01"},
        {63 * 128 + 12, "U12"}, {64 * 128 + 7, "C07"}, {100 * 128 + 1, "C01"},
    };
    // The slot is padded to two digits, and 9 * 128 + 128 must stay in bank 9 as "9128". Banks 32
    // and 33 both give a plain "U", so the label alone does not tell them apart.
    for (const auto& c : whole) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(SysExLibraryLists::BankSlotLabel(c.number), c.label);
    }
}

TEST(SysExLibraryLists, EachPageTakesItsBanks)
{
    // The slots given to AddBank count from 0: slot 2 of bank 32 is preset 32 * 128 + 3. Bank 32
    // also exists for type 1, so a fill that ignored the type would list it twice.
    DirectoryTask task;
    task.AddBank(0, 0, 4, {0, 1});
    task.AddBank(0, 1, 4, {});
    task.AddBank(0, 32, 4, {2});
    task.AddBank(0, 33, 4, {});
    task.AddBank(1, 32, 4, {0});
    const struct {
        const char* name;
        Mode mode;
        bool factoryTab;
        std::vector<int> banks;
    } cases[] = {
        {"recall, factory tab", Mode::RECALL, true, {0, 1}},
        {"recall, user tab", Mode::RECALL, false, {32, 33}},
        {"store", Mode::STORE, false, {32, 33}},
        {"delete: user banks with a preset", Mode::DELETE, false, {32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bank 33 is asked for as the selection in each case. Where it is listed it is row 1, and
        // where the page leaves it out the selection is -1.
        const auto fill = SysExLibraryLists::FillBanks(task, 0, SysExLibraryLists::TakeFor(c.mode, c.factoryTab), 33);
        EXPECT_EQ(Numbers(fill.rows), c.banks);
        const bool listed = std::find(c.banks.begin(), c.banks.end(), 33) != c.banks.end();
        EXPECT_EQ(fill.selection, listed ? 1 : -1);
    }
    // The last preset of bank 32 deleted: the Delete page drops the bank.
    task.Find(0, 32)->RemoveHeader(32 * 128 + 3);
    // Bank 33 has a count of 4 but no header, so it was never on this page. The page goes by the
    // headers present, not by the count.
    EXPECT_TRUE(SysExLibraryLists::FillBanks(task, 0, SysExLibraryLists::TakeFor(Mode::DELETE, false), 0).rows.empty());
    // No bank of the type at all: the "<Empty>" row.
    DirectoryTask empty;
    EXPECT_TRUE(SysExLibraryLists::FillBanks(empty, 1, SysExLibraryLists::TakeFor(Mode::STORE, false), 32).rows.empty());
    // With no bank selected the pointer is null, and both modes must return an empty list, Store
    // without placeholders.
    EXPECT_TRUE(SysExLibraryLists::FillPresets(Mode::RECALL, empty, 1, nullptr, 0, 8).rows.empty());
    EXPECT_TRUE(SysExLibraryLists::FillPresets(Mode::STORE, empty, 1, nullptr, 0, 8).rows.empty());
}

TEST(SysExLibraryLists, PresetRowsByMode)
{
    DirectoryTask task;
    // Twenty used slots against the limit of 8 rows passed below.
    std::vector<int> twenty;
    for (int slot = 0; slot < 20; ++slot)
        twenty.push_back(slot);
    task.AddBank(0, 33, 20, twenty);
    task.AddBank(0, 34, 3, {0, 2});
    task.AddBank(0, 35, 0, {});
    // Slot s of a bank is its base plus s, so b34 + 2 names slot 2, which holds no preset.
    const int b33 = 33 * 128, b34 = 34 * 128;
    // The selection is a row index, not a slot. Recall with b34 + 2 moves on to the next used
    // slot, 3, which is row 1; with b34 + 100 nothing follows and the last row is taken. Store
    // shows slot 2 itself, so the same number selects row 1 there.
    const struct {
        const char* name;
        Mode mode;
        int bank;
        int selectedPreset;
        std::vector<std::string> rows;
        int selection;
    } cases[] = {
        {"20 presets show 8 slots", Mode::RECALL, 33, b33 + 3, {"1 P1", "2 P2", "3 P3", "4 P4", "5 P5", "6 P6", "7 P7", "8 P8"}, 2},
        {"recall: count 3, slots 1 and 3", Mode::RECALL, 34, b34 + 2, {"1 P1", "3 P3"}, 1},
        {"recall: nothing at or after the selection", Mode::RECALL, 34, b34 + 100, {"1 P1", "3 P3"}, 1},
        {"delete: as recall", Mode::DELETE, 34, 0, {"1 P1", "3 P3"}, 0},
        {"store: every slot of count 3", Mode::STORE, 34, b34 + 2, {"1 P1", "2 ~<Empty>", "3 P3"}, 1},
        {"store: the slot past the rows clamps", Mode::STORE, 34, b34 + 100, {"1 P1", "2 ~<Empty>", "3 P3"}, 2},
        {"store: no preset selected yet", Mode::STORE, 34, 0, {"1 P1", "2 ~<Empty>", "3 P3"}, 0},
        {"store: a bank of count 0", Mode::STORE, 35, 0, {}, -1},
        {"recall: a bank of count 0", Mode::RECALL, 35, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BankInfo bank;
        // Leaves the test before the next line would dereference a null result.
        ASSERT_TRUE(task.Find(0, c.bank));
        bank = *task.Find(0, c.bank);
        const auto fill = SysExLibraryLists::FillPresets(c.mode, task, 0, &bank, c.selectedPreset, 8);
        EXPECT_EQ(Names(fill.rows), c.rows);
        EXPECT_EQ(fill.selection, c.selection);
    }
    // A placeholder carries the number a store would use.
    BankInfo bank = *task.Find(0, 34);
    const auto store = SysExLibraryLists::FillPresets(Mode::STORE, task, 0, &bank, 0, 8);
    // Guards the two reads of rows[1] below.
    ASSERT_EQ(store.rows.size(), 3u);
    // 34 * 128 + 2 = 4354, the bank's base plus the slot, although the directory has no header for
    // it.
    EXPECT_EQ(store.rows[1].GetNumber(), b34 + 2);
    EXPECT_EQ(store.rows[1].GetUsed(), 0);
}

}  // namespace SysExLibraryListsTestLocal
