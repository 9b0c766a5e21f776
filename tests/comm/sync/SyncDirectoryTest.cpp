/*
 * Checks bank and preset lookups against a small directory held in memory, then the copying rules
 * of BankInfo by itself. DirectoryTask keeps the bank lists and hands them out through GetBank,
 * and the fixture fills them afresh before each of its tests, so the lookups inherited from
 * SyncBaseTask run on known data. Preset numbers start at 1 and run on across banks of 128: bank n
 * covers n * 128 + 1 to n * 128 + 128.
 */
#include "comm/sync/SyncDirectory.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/SyncBaseTask.h"
#include "tests/comm/SyncTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncDirectoryTestLocal {

namespace {

// A family task with one sorted bank list per preset type and the shared step rule.
class DirectoryTask : public SyncBaseTask {
public:
    explicit DirectoryTask(SyncOwner* owner) : SyncBaseTask(owner) {}
    const BankInfo* GetBank(int type, int bank, int step) override
    {
        const auto it = lists.find(type);
        return it == lists.end() ? nullptr : SyncDirectory::StepBank(it->second, bank, step);
    }
    // Appends without sorting, so banks of one type must be added in rising order for StepBank.
    // The next call for the same type can move the vector and leave the returned reference
    // dangling.
    BankInfo& AddBank(int type, uint16_t number, uint16_t count)
    {
        auto& list = lists[type];
        list.emplace_back(number, count, "Bank " + std::to_string(number));
        return list.back();
    }
    std::map<int, std::vector<BankInfo>> lists;
};

PresetHeader Header(uint16_t number, uint8_t category = 0)
{
    std::string name = "P";
    name += std::to_string(number);
    PresetHeader h(number, name);
    h.SetCategory(category);
    h.SetUsed(1);
    return h;
}

class SyncDirectoryQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Banks 0, 1, 3 and 5 of type 0; bank 4 exists without presets.
        BankInfo& b0 = m_task.AddBank(0, 0, 128);
        b0.PutHeader(Header(3, 2));
        b0.PutHeader(Header(1, 1));
        b0.PutHeader(Header(128, 1));
        BankInfo& b1 = m_task.AddBank(0, 1, 128);
        b1.PutHeader(Header(129, 7));
        b1.PutHeader(Header(200, 3));
        m_task.AddBank(0, 3, 128).PutHeader(Header(3 * 128 + 1));
        m_task.AddBank(0, 4, 128);
        m_task.AddBank(0, 5, 16).PutHeader(Header(5 * 128 + 2, 3));
    }

    // Must stay ahead of m_task, which receives its address and is destroyed first.
    synctest::FakeOwner m_owner;
    DirectoryTask m_task{&m_owner};
};

}  // namespace

TEST_F(SyncDirectoryQueries, StepRuleMovesAlongTheSortedList)
{
    // An expect of -1 stands for nullptr. From the gap at 2, step 1 gives 3 and step 2 gives 4,
    // because reaching the bank above already uses up one step. Bank 4 counts although it has no
    // presets.
    const struct { const char* name; int bank, step, expect; } cases[] = {
        {"step 0 finds the number", 3, 0, 3},
        {"step 0 misses a gap", 2, 0, -1},
        {"forward from an existing bank", 1, 1, 3},
        {"forward from a gap counts the bank above as one", 2, 1, 3},
        {"two forward from a gap", 2, 2, 4},
        {"back from a gap", 2, -1, 1},
        {"back from an existing bank", 3, -1, 1},
        {"past the end", 5, 1, -1},
        {"before the start", 0, -1, -1},
        {"back from above the last", 9, -1, 5},
        {"forward from above the last", 9, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BankInfo* found = m_task.GetBank(0, c.bank, c.step);
        if (c.expect < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetNumber(), c.expect);
        }
    }
}

TEST_F(SyncDirectoryQueries, CopiesHeadersAndBankHeaderParts)
{
    PresetHeader h;
    // The third argument is a position in the sorted headers, not a preset number: bank 0 holds 1,
    // 3 and 128, so position 3 is past the end.
    ASSERT_TRUE(m_task.GetPresetHeader(0, 0, 1, h));
    EXPECT_EQ(h.GetNumber(), 3);   // kept in number order whatever the arrival order
    EXPECT_FALSE(m_task.GetPresetHeader(0, 0, 3, h));
    EXPECT_FALSE(m_task.GetPresetHeader(0, 2, 0, h));
    EXPECT_FALSE(m_task.GetPresetHeader(1, 0, 0, h));

    BankInfo bank;
    // The second argument is a preset number: (130 - 1) / 128 gives bank 1, and step 1 from there
    // passes the gap to bank 3.
    ASSERT_TRUE(m_task.GetBankInfo(0, 130, 0, bank));
    EXPECT_EQ(bank.GetNumber(), 1);
    EXPECT_EQ(bank.GetName(), "Bank 1");
    EXPECT_TRUE(bank.GetHeaders().empty());   // a copy carries the header part only
    ASSERT_TRUE(m_task.GetBankInfo(0, 130, 1, bank));
    EXPECT_EQ(bank.GetNumber(), 3);
}

TEST_F(SyncDirectoryQueries, PresetByNumberWithOffset)
{
    // The bank follows from number plus offset: 256 + 1 = 257 falls in missing bank 2, so the
    // lookup moves on to bank 3 and preset 385, while 642 + 128 = 770 belongs to bank 6, with
    // nothing above it.
    const struct { const char* name; int number, offset; bool found; int bank, preset; } cases[] = {
        {"the preset itself", 3, 0, true, 0, 3},
        {"preset 128 with offset 1 is the next bank's first", 128, 1, true, 1, 129},
        {"a missing preset in an existing bank", 2, 0, false, 0, 0},
        {"one back from 129", 129, -1, true, 0, 128},
        {"negative target counts as preset 1", 3, -10, true, 0, 1},
        {"into a gap steps to the next bank", 256, 1, true, 3, 385},
        {"past the last bank", 5 * 128 + 2, 128, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BankInfo bank;
        PresetHeader header;
        EXPECT_EQ(m_task.GetPresetHeaderByNumber(0, c.number, c.offset, bank, header), c.found);
        // The bank is filled in even when only the preset is missing, as for number 2.
        if (c.bank >= 0) {
            EXPECT_EQ(bank.GetNumber(), c.bank);
        }
        if (c.found) {
            EXPECT_EQ(header.GetNumber(), c.preset);
        }
    }
}

TEST_F(SyncDirectoryQueries, Filters)
{
    // A filter is indexed by category, and a nonzero entry shows that category.
    std::vector<uint8_t> onlyThree(256, 0);
    onlyThree[3] = 1;
    const std::vector<uint8_t> shortFilter = {1, 1};   // categories past its end are not shown
    // The spans only view the vectors above, which must outlive both tables. An empty span means
    // no filter, yet a bank with no presets still counts as filtered out.
    const struct { const char* name; int bank; std::span<const uint8_t> filter; bool out; } banks[] = {
        {"no filter, presets", 0, {}, false},
        {"no filter, empty bank", 4, {}, true},
        {"no filter, missing bank", 2, {}, true},
        {"filter hides every preset", 0, onlyThree, true},
        {"filter shows one preset", 1, onlyThree, false},
        {"short filter", 1, shortFilter, true},
    };
    for (const auto& c : banks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_task.IsBankFilteredOut(0, c.bank, c.filter), c.out);
    }
    // A range runs from first up to, but not including, first + count. From 129, a count of 71
    // stops at 199 and meets only category 7, while 72 reaches preset 200 in category 3.
    const struct { const char* name; int first, count; std::span<const uint8_t> filter; bool out; } ranges[] = {
        {"range holds presets", 1, 3, {}, false},
        {"range between presets", 4, 100, {}, true},
        {"range end is exclusive", 1, 0, {}, true},
        {"filtered range", 129, 71, onlyThree, true},
        {"range reaching a shown preset", 129, 72, onlyThree, false},
        {"missing bank", 2 * 128 + 1, 8, {}, true},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_task.IsRangeFilteredOut(0, c.first, c.count, c.filter), c.out);
    }
}

TEST(BankInfo, HeadersStaySortedAndCopiesTakeTheHeaderPart)
{
    BankInfo bank(2, 128, "Two");
    bank.SetFlag(5);
    bank.PutHeader(Header(300));
    bank.PutHeader(Header(260));
    PresetHeader renamed = Header(300);
    renamed.SetName("again");
    renamed.SetCategoryWord(0x01020304);
    bank.PutHeader(renamed);
    ASSERT_EQ(bank.GetHeaders().size(), 2u);
    EXPECT_EQ(bank.GetHeaders()[0].GetNumber(), 260);
    EXPECT_EQ(bank.GetHeaders()[1].GetName(), "again");
    EXPECT_EQ(bank.GetHeaders()[1].GetCategoryWord(), 0x01020304u);
    EXPECT_TRUE(bank.RemoveHeader(260));
    EXPECT_FALSE(bank.RemoveHeader(260));

    // Preset 300 is still in the source here, so the empty lists below result from copying and not
    // from an empty bank.
    BankInfo copy(bank);
    EXPECT_EQ(copy.GetName(), "Two");
    EXPECT_EQ(copy.GetFlag(), 5);
    EXPECT_TRUE(copy.GetHeaders().empty());
    BankInfo assigned(9, 1);
    assigned.PutHeader(Header(1153));
    assigned = bank;
    EXPECT_EQ(assigned.GetNumber(), 2);
    EXPECT_TRUE(assigned.GetHeaders().empty());
}

}  // namespace SyncDirectoryTestLocal
