/*
 * Files bank and header replies in an AvocetPresetDirectory and checks the rows that
 * AvocetLibraryLists makes from it. The fixture fills the directory through the same reply
 * functions that the filing test checks. FillBanks, FillGroups and FillPresets each return rows
 * and a selected row, and the row text functions turn those into what is displayed. A preset list
 * starts from a row of a group list, so groups are filled first.
 */
#include "device/avocet/AvocetLibraryLists.h"

#include "device/DeviceType.h"
#include "device/avocet/AvocetPresetDirectory.h"
#include "tests/device/avocet/AvocetTextWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetLibraryListsTestLocal {

namespace {

using Lists = AvocetLibraryLists;
using Kind = AvocetLibraryLists::PageKind;

using avocettest::PutText;

// Scene type 1: factory bank 0 of 35 presets (three groups), user bank (32) of 32 presets with
// presets 1, 2 and 5 used; user bank of type 2 is reported but empty.
class AvocetLibrary : public ::testing::Test {
protected:
    // Banks are filed before their presets, because the directory refuses a header whose bank it
    // does not know. The replies go through void helpers since an ASSERT macro returns from its
    // function and cannot stand in a constructor; a failure ends the helper, not the set-up.
    AvocetLibrary()
    {
        Bank(1, 0, 0, 35, "Factory", {"Basic", "Voice", "Music"});
        Bank(1, 1, 0, 32, "User", {"Mine A", "Mine B", "Mine C"});
        Bank(2, 1, 0, 32, "User Routing", {"R"});
        Preset(1, 0, 0, 0, "Default", "Start here");
        // With eight presets to a group, preset 9 falls into the second one, which leaves the
        // third, "Music", without presets.
        Preset(1, 0, 0, 9, "Speech", "");
        Preset(1, 1, 0, 1, "Talk", "");
        Preset(1, 1, 0, 2, "Band", "Loud");
        Preset(1, 1, 0, 5, "Quiet", "");
    }
    void Bank(uint32_t type, uint32_t id, uint32_t number, uint32_t count, const std::string& name,
              const std::vector<std::string>& groups)
    {
        std::vector<uint32_t> m = {17, 0, type, id, number, count, 1};
        PutText(m, name, 8);
        for (const auto& g : groups)
            PutText(m, g, 8);
        m[1] = static_cast<uint32_t>(m.size());
        ASSERT_TRUE(directory.PutBankReply(m));
    }
    void Preset(uint32_t type, uint32_t id, uint32_t bank, uint32_t number, const std::string& name,
                const std::string& comment)
    {
        // The length word 32 is made up of 7 header words, 8 for the name, 16 for the comment and
        // the closing word.
        std::vector<uint32_t> m = {18, 32, type, id, bank, number, 1};
        PutText(m, name, 8);
        PutText(m, comment, 16);
        m.push_back(1);
        ASSERT_TRUE(directory.PutHeaderReply(m));
    }

    AvocetPresetDirectory directory;
};

std::vector<std::string> GroupTexts(const Lists::GroupRows& g)
{
    std::vector<std::string> out;
    for (const auto& r : g.rows)
        out.push_back(Lists::GroupRowText(r));
    return out;
}

}  // namespace

TEST_F(AvocetLibrary, GroupListsPerPage)
{
    const struct {
        const char* name;
        int type;
        Lists::Take take;
        int selectedGroup;
        std::vector<std::string> rows;
        // selection is a row index; newGroup is the group taken in place of one no longer listed,
        // or -1 if nothing was replaced. In the delete case group 2 has no presets, so row 0 and
        // group 0 take over.
        int selection, newGroup;
    } cases[] = {
        {"recall, factory tab: groups with presets", 1, Lists::TakeFor(Kind::RECALL, true), 0,
         {"F1: Basic", "F2: Voice"}, 0, -1},
        {"recall, user tab: the used group only", 1, Lists::TakeFor(Kind::RECALL, false), 0, {"U1: Mine A"}, 0, -1},
        {"store: every user group", 1, Lists::TakeFor(Kind::STORE, false), 2,
         {"U1: Mine A", "U2: Mine B", "U3: Mine C"}, 2, -1},
        {"delete: selected group gone, the nearest below is taken", 1, Lists::TakeFor(Kind::DELETE, false), 2,
         {"U1: Mine A"}, 0, 0},
        {"recall user tab without user presets", 2, Lists::TakeFor(Kind::RECALL, false), 0, {"<Empty>"}, -1, -1},
        {"unknown type", 7, Lists::TakeFor(Kind::STORE, false), 0, {"<Empty>"}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = Lists::FillGroups(directory, c.type, c.take, c.selectedGroup);
        EXPECT_EQ(GroupTexts(g), c.rows);
        EXPECT_EQ(g.selection, c.selection);
        EXPECT_EQ(g.selectedGroup, c.newGroup);
    }
}

TEST_F(AvocetLibrary, BankLists)
{
    // The last argument is a bank number, not a row: bank 32 is listed after the factory bank and
    // so is row 1.
    const auto all = Lists::FillBanks(directory, 1, Lists::Take{true, true, true}, 32);
    ASSERT_EQ(all.rows.size(), 2u);
    EXPECT_EQ(all.selection, 1);
    EXPECT_EQ(Lists::BankRowText(all.rows[0], DEVICE_HERON, 0, 2), "Factory");
    // The factory row shows the name from the reply, but the user row does not show its "User";
    // its text changes with the device type and the argument after it.
    EXPECT_EQ(Lists::BankRowText(all.rows[1], DEVICE_HERON, 0, 2), "User Scene (U1-U8)");
    EXPECT_EQ(Lists::BankRowText(all.rows[1], DEVICE_IBIS, 0, 2), "User Scene (U1-U8)");
    EXPECT_EQ(Lists::BankRowText(all.rows[1], DEVICE_KESTREL, 1, 2), "User Project (U1-U3)");
    // Without the third flag a user bank holding no presets is left out, and a placeholder row
    // stands in for it. With the flag, as in the next call, the bank itself is listed.
    const auto emptyUser = Lists::FillBanks(directory, 2, Lists::Take{false, true, false}, 32);
    ASSERT_EQ(emptyUser.rows.size(), 1u);
    EXPECT_EQ(Lists::BankRowText(emptyUser.rows[0], DEVICE_HERON, 0, 2), "<Empty>");
    const auto allUser = Lists::FillBanks(directory, 2, Lists::Take{false, false, true}, 0);
    ASSERT_EQ(allUser.rows.size(), 1u);
    EXPECT_FALSE(allUser.rows[0].null);
    // The list holds no bank 0, so no row is selected.
    EXPECT_EQ(allUser.selection, -1);
}

TEST_F(AvocetLibrary, PresetListsPerPage)
{
    const auto userGroups = Lists::FillGroups(directory, 1, Lists::TakeFor(Kind::STORE, false), 0);
    // Points into userGroups, which therefore has to outlive the table.
    const Lists::BankRow* user0 = &userGroups.rows[0];
    const struct {
        const char* name;
        Kind kind;
        const Lists::BankRow* groupRow;
        // A preset number counted from 0, whereas selection is a row. Recall lists presets 1, 2
        // and 5, so for 3 the first at or after it is 5, in row 2; for 7 there is none and delete
        // takes the last row. Store has a row for each place, so 5 stays 5.
        int selectedPreset;
        std::vector<std::string> rows;
        int selection;
    } cases[] = {
        {"store: eight rows, three named", Kind::STORE, user0, 5,
         {"1 <Empty>", "2 Talk", "3 Band - Loud", "4 <Empty>", "5 <Empty>", "6 Quiet", "7 <Empty>", "8 <Empty>"}, 5},
        {"recall: the presets there are, first at or after 3", Kind::RECALL, user0, 3,
         {"2 Talk", "3 Band - Loud", "6 Quiet"}, 2},
        {"delete: past the last preset selects the last", Kind::DELETE, user0, 7,
         {"2 Talk", "3 Band - Loud", "6 Quiet"}, 2},
        {"recall without a bank", Kind::RECALL, nullptr, 0, {"<Empty>"}, 0},
        {"store without a bank", Kind::STORE, nullptr, 0, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = Lists::FillPresets(c.kind, directory, 1, c.groupRow, 0, c.selectedPreset);
        std::vector<std::string> texts;
        // The number shown is the preset's, counted from 1, not the row's: row 0 of the recall
        // list holds preset 1 and reads "2 Talk".
        for (size_t r = 0; r < p.rows.size(); ++r)
            texts.push_back(Lists::PresetRowText(p.rows[r], static_cast<int>(r)));
        EXPECT_EQ(texts, c.rows);
        EXPECT_EQ(p.selection, c.selection);
    }
}

TEST_F(AvocetLibrary, GroupCountFollowsThePresetCount)
{
    // 100 presets would make ten groups but the list stops at eight. The rows appear without group
    // names or presets because the third flag asks for every user group.
    Bank(3, 1, 0, 100, "Engine", {});
    const auto g = Lists::FillGroups(directory, 3, Lists::Take{false, false, true}, 0);
    EXPECT_EQ(g.rows.size(), 8u);
    AvocetBankInfo factory;
    ASSERT_TRUE(directory.CopyBank(1, 0, factory));
    EXPECT_EQ(factory.GetListGroupCount(), 3) << "35 presets make three groups";
}

TEST_F(AvocetLibrary, DirectoryFilingRules)
{
    const uint32_t before = directory.GetBankChangeCount();
    // The seventh word is 0, which marks the bank as unused. The reply is still accepted and takes
    // the place of the user bank from the fixture instead of removing the entry.
    std::vector<uint32_t> unused = {17, 15, 1, 1, 0, 0, 0};
    PutText(unused, "", 8);
    EXPECT_TRUE(directory.PutBankReply(unused));
    EXPECT_GT(directory.GetBankChangeCount(), before);
    AvocetBankInfo bank;
    ASSERT_TRUE(directory.FindBank(1, AvocetBankInfo::USER_BANK_BASE, 0, bank)) << "a bank reported unused stays filed";
    EXPECT_EQ(bank.m_valid, 0u);
    // The factory bank of the same type is untouched by that reply.
    EXPECT_TRUE(directory.CopyBank(1, 0, bank));
    std::vector<uint32_t> orphan = {18, 32, 1, 1, 5, 0, 1};
    EXPECT_FALSE(directory.PutHeaderReply(orphan)) << "a preset of an unknown bank";
    std::vector<uint32_t> badType = {17, 15, 99, 0, 0, 10, 1};
    EXPECT_FALSE(directory.PutBankReply(badType));
    EXPECT_FALSE(directory.CopyBank(-1, 0, bank));
    // Three words end before the seven-word header does, so nothing can be filed.
    EXPECT_FALSE(directory.PutBankReply(std::vector<uint32_t>{17, 3, 1}));
}

}  // namespace AvocetLibraryListsTestLocal
