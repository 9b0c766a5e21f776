// The library list rows: labels and number columns, and which banks a bank list shows.
#include "mainframe/LibraryRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace LibraryRowsTestLocal {

namespace {

// Bank numbers fall into runs of 32: 0 to 31 read F, 32 to 63 read U and 64 starts C, numbered
// from 1 within the run. Preset numbers count from 1 across all banks with 128 to a bank, so
// number - 1 splits into bank and index.
TEST(LibraryRowsTest, RowTexts)
{
    struct Case {
        const char* name;
        std::string got, want;
    };
    // Number 16 is index 15 and its row shows just the last digit, "5", since the decade has its
    // own text. The search form is full: 34 * 128 + 15 less 1 gives bank 34 and index 14, and bank
    // 34 is the third user bank, hence "U03:14". Preset 1 is "--" in both forms.
    const Case cases[] = {
        {"first factory bank", LibraryRows::BankLabel(0), "F1:"},
        {"last factory bank", LibraryRows::BankLabel(31), "F32:"},
        {"first user bank", LibraryRows::BankLabel(32), "U1:"},
        {"last user bank", LibraryRows::BankLabel(63), "U32:"},
        {"first card bank", LibraryRows::BankLabel(64), "C1:"},
        {"decade", LibraryRows::DecadeText(12), "12 -"},
        {"preset 1", LibraryRows::PresetNumberText(1), "--"},
        {"preset 129 is index 0", LibraryRows::PresetNumberText(129), "0"},
        {"bank 0 index 15", LibraryRows::PresetNumberText(16), "5"},
        {"index 127", LibraryRows::PresetNumberText(128), "7"},
        {"search: preset 1", LibraryRows::SearchNumberText(1), "--"},
        {"search: below 1", LibraryRows::SearchNumberText(0), "--"},
        {"search: preset 2", LibraryRows::SearchNumberText(2), "F01:01"},
        {"search: preset 129", LibraryRows::SearchNumberText(129), "F02:00"},
        {"search: user 3 index 14", LibraryRows::SearchNumberText(34 * 128 + 15), "U03:14"},
        {"search: card 1 index 5", LibraryRows::SearchNumberText(64 * 128 + 6), "C01:05"},
        {"floppy entry", LibraryRows::FloppyRowText("MYBANK  CNP"), "MYBANK  "},
        {"floppy null row", LibraryRows::FloppyRowText(nullptr), "<No files found>"},
        {"display name", LibraryRows::DisplayName("Live set_CNDE.syx"), "Live set_CNDE"},
        {"display name without extension", LibraryRows::DisplayName("plain"), "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace
        // above names the row that failed.
        EXPECT_EQ(c.got, c.want);
    }
}

// In the mask, bit n stands for category n, so 0x1 is category 0 and 0x2 is category 1. The
// default of 0 ties the bank to no category, and the cases below expect such a bank under
// whichever category is asked for.
BankInfo Bank(int number, int count, uint8_t mask = 0)
{
    BankInfo b(static_cast<uint16_t>(number), static_cast<uint16_t>(count), "B" + std::to_string(number));
    b.SetFlag(mask);
    return b;
}

// Reduces the rows to their bank numbers in list order, so that a comparison checks both the
// choice of banks and their order.
std::vector<int> Numbers(const LibraryRows::BankFill& fill)
{
    std::vector<int> out;
    for (const BankInfo& b : fill.rows)
        out.push_back(b.GetNumber());
    return out;
}

TEST(LibraryRowsTest, FillBanks)
{
    // Bank 2 and 33 hold no preset; 0 is in category 0 (Reverb) only, 1 in category 1 only.
    const std::vector<BankInfo> dir = {Bank(0, 10, 0x1), Bank(1, 10, 0x2), Bank(2, 0), Bank(3, 5),
                                       Bank(32, 3),      Bank(33, 0),      Bank(40, 1)};
    const std::set<int> empty = {2, 33};
    // FillBanks learns through this callback whether a bank holds presets. The set is captured by
    // reference and must outlive the calls.
    auto holdsNone = [&](const BankInfo& b) { return empty.count(b.GetNumber()) != 0; };

    struct Case {
        const char* name;
        bool showFactory;
        int category;
        bool showUser, includeEmpty;
        int selectedBank;
        std::vector<int> rows;
        int selected;
    };
    // The expected selection is a position in the rows, not a bank number, and -1 when the
    // selected bank is not listed. In the second case bank 0 drops out by its mask and bank 2 by
    // being empty, which leaves {1, 3} with bank 1 at position 0. In the third, banks 0 and 1 both
    // fail category 2, so selected bank 0 has no row.
    const Case cases[] = {
        {"factory, category 0", true, 0, false, false, 3, {0, 3}, 1},
        {"factory, category 1", true, 1, false, false, 1, {1, 3}, 0},
        {"category 2 lists only banks without a mask", true, 2, false, false, 0, {3}, -1},
        {"user tab after factory banks still selects", false, 0, true, false, 40, {32, 40}, 1},
        {"store and delete: every user bank, empties too", false, 0, true, true, 33, {32, 33, 40}, 1},
        {"nothing shown", false, 0, false, false, 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryRows::BankFill fill =
            LibraryRows::FillBanks(dir, holdsNone, c.showFactory, c.category, c.showUser, c.includeEmpty, c.selectedBank);
        EXPECT_EQ(Numbers(fill), c.rows);
        EXPECT_EQ(fill.selected, c.selected);
        // The directory stops at bank 40, below the first card bank 64, so no case may report a
        // card.
        EXPECT_FALSE(fill.cardSeen);
    }
}

TEST(LibraryRowsTest, CardBankEndsTheNoCardText)
{
    // No bank counts as empty here, so what is listed depends on the show flags and the bank
    // numbers alone.
    auto none = [](const BankInfo&) { return false; };
    std::vector<BankInfo> dir = {Bank(0, 5), Bank(32, 5)};
    // The no-card text needs two things: the user side is shown and no card bank turned up. The
    // next line takes away the first, the push of bank 64 the second.
    EXPECT_TRUE(LibraryRows::FillBanks(dir, none, true, 0, true, false, 0).ShowsNoCard(true));
    EXPECT_FALSE(LibraryRows::FillBanks(dir, none, true, 0, false, false, 0).ShowsNoCard(false));
    dir.push_back(Bank(64, 5));
    LibraryRows::BankFill fill = LibraryRows::FillBanks(dir, none, true, 0, true, false, 64);
    EXPECT_FALSE(fill.ShowsNoCard(true));
    // The rows are banks 0, 32 and 64, so the card bank is listed behind the user bank and lands
    // at position 2.
    EXPECT_EQ(fill.selected, 2);
}

}  // namespace

namespace {

PresetHeader Header(int number, const char* name)
{
    PresetHeader h(static_cast<uint16_t>(number), name);
    h.SetUsed(1);
    return h;
}

// The two parts of a preset row that the cases compare. The defaulted equality checks both, so a
// right number with a wrong name still fails.
struct PresetRow {
    int number;
    std::string name;
    bool operator==(const PresetRow&) const = default;
};

// GoogleTest finds this operator through the type's own namespace and prints rows as number and
// name when a comparison fails, so it has to stay beside PresetRow.
std::ostream& operator<<(std::ostream& os, const PresetRow& r)
{
    return os << r.number << " " << r.name;
}

TEST(LibraryRowsTest, FillPresets)
{
    // Bank 0 holds preset 1 and indexes 3 and 12; bank 1 (25 presets) indexes 20 and 22; bank 2 is empty.
    BankInfo bank0(0, 128, "F1");
    bank0.PutHeader(Header(1, "Init"));
    bank0.PutHeader(Header(4, "Hall"));
    bank0.PutHeader(Header(13, "Room"));
    BankInfo bank1(1, 25, "F2");
    bank1.PutHeader(Header(128 + 21, "Plate"));
    bank1.PutHeader(Header(128 + 23, "Spring"));
    BankInfo bank2(2, 0, "F3");
    // Passed apart from the bank, because the recall list heads every bank with preset 1. Bank 0
    // also stores it, which is how a double listing would show.
    const PresetHeader one = Header(1, "Init");
    using M = LibraryRows::Mode;

    struct Case {
        const char* name;
        M mode;
        const BankInfo& bank;
        int decade, remembered;
        bool withOne;
        std::vector<PresetRow> rows;
        int selected;
    };
    // A remembered preset without a row moves the selection to the next listed one: 128 + 22 is
    // not stored in bank 1, so 128 + 23 at position 2 is chosen, and past the end the last row is
    // taken. Store lists free slots too and stops at the bank's 25 presets, so decade 2 has five
    // rows and 128 + 24 sits at position 3. There a remembered slot from another decade selects
    // nothing.
    const Case cases[] = {
        {"recall bank 0: preset 1 once, at the top", M::RECALL, bank0, 0, 4, true, {{1, "Init"}, {4, "Hall"}}, 1},
        {"recall: remembered below 2 selects preset 1", M::RECALL, bank0, 0, 0, true, {{1, "Init"}, {4, "Hall"}}, 0},
        {"recall bank 1 decade 2 heads with preset 1", M::RECALL, bank1, 2, 128 + 22, true,
         {{1, "Init"}, {128 + 21, "Plate"}, {128 + 23, "Spring"}}, 2},
        {"recall: remembered past every row selects the last", M::RECALL, bank0, 1, 100, true, {{1, "Init"}, {13, "Room"}}, 1},
        {"recall: empty bank holds only preset 1", M::RECALL, bank2, 0, 0, true, {{1, "Init"}}, 0},
        {"delete: empty bank is one null row", M::DELETE, bank2, 0, 0, true, {}, -1},
        {"delete never lists preset 1", M::DELETE, bank0, 0, 0, true, {{4, "Hall"}}, 0},
        {"store: 25-preset bank's last decade is indexes 20 to 24", M::STORE, bank1, 2, 128 + 24, false,
         {{128 + 21, "Plate"}, {128 + 22, "<Empty>"}, {128 + 23, "Spring"}, {128 + 24, "<Empty>"}, {128 + 25, "<Empty>"}}, 3},
        {"store: remembered slot in another decade", M::STORE, bank1, 2, 128 + 5, false,
         {{128 + 21, "Plate"}, {128 + 22, "<Empty>"}, {128 + 23, "Spring"}, {128 + 24, "<Empty>"}, {128 + 25, "<Empty>"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store cases pass null for preset 1, while the delete cases do pass it and expect it
        // to be left out all the same.
        LibraryRows::PresetFill fill = LibraryRows::FillPresets(c.mode, c.bank, c.decade, c.remembered, c.withOne ? &one : nullptr);
        std::vector<PresetRow> rows;
        for (const PresetHeader& h : fill.rows)
            rows.push_back({h.GetNumber(), h.GetName()});
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(fill.selected, c.selected);
    }
}

}  // namespace

}  // namespace LibraryRowsTestLocal
