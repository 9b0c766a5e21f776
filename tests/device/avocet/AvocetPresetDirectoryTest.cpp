// The directory's stepped bank lookup and the removal of a preset the unit emptied.
#include "device/avocet/AvocetPresetDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetPresetDirectoryTestLocal {

namespace {

// Builds a bank reply of seven leading words and eight zero words. The second word carries the
// total length, 15, so it is filled in after the resize.
std::vector<uint32_t> BankReply(uint32_t type, uint32_t id, uint32_t bank)
{
    std::vector<uint32_t> words = {17, 0, type, id, bank, 32, 1};
    words.resize(7 + 8);
    words[1] = static_cast<uint32_t>(words.size());
    return words;
}

// Builds a 32-word header reply whose text and algorithm words are all zero. With used at 0 the
// same layout reports an emptied preset.
std::vector<uint32_t> HeaderReply(uint32_t type, uint32_t id, uint32_t bank, uint32_t preset, uint32_t used)
{
    std::vector<uint32_t> words = {18, 0, type, id, bank, preset, used};
    words.resize(32);
    words[1] = static_cast<uint32_t>(words.size());
    return words;
}

// A step of 0 asks for the exact number. Any other step counts existing banks above or below the
// number, whether or not that number exists.
TEST(AvocetPresetDirectory, FindBankStepsFromANumberWhetherOrNotItIsThere)
{
    AvocetPresetDirectory directory;
    ASSERT_TRUE(directory.PutBankReply(BankReply(2, 0, 0)));
    ASSERT_TRUE(directory.PutBankReply(BankReply(2, 0, 3)));
    // Bank 0 under id 1 is found as number 32, so the directory holds 0, 3 and 32 for type 2. From
    // 5, one step up gives 32 and one step down gives 3.
    ASSERT_TRUE(directory.PutBankReply(BankReply(2, 1, 0)));
    const struct { const char* name; int number, step; bool found; int bank; } cases[] = {
        { "the bank itself", 3, 0, true, 3 },
        { "a number no bank has", 5, 0, false, 0 },
        { "the next after a gap", 5, 1, true, 32 },
        { "the one before a gap", 5, -1, true, 3 },
        { "the next after a bank", 0, 1, true, 3 },
        { "two on", 0, 2, true, 32 },
        { "before the first", 0, -1, false, 0 },
        { "after the last", 32, 1, false, 0 },
        { "past every bank, back one", 40, -1, true, 32 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetBankInfo bank;
        EXPECT_EQ(directory.FindBank(2, c.number, c.step, bank), c.found);
        if (c.found)
            EXPECT_EQ(bank.m_bankNumber, c.bank);
    }
}

TEST(AvocetPresetDirectory, AnEmptiedPresetLeavesItsBank)
{
    AvocetPresetDirectory directory;
    ASSERT_TRUE(directory.PutBankReply(BankReply(0, 1, 0)));
    ASSERT_TRUE(directory.PutHeaderReply(HeaderReply(0, 1, 0, 4, 1)));
    ASSERT_TRUE(directory.PutHeaderReply(HeaderReply(0, 1, 0, 6, 1)));
    const uint32_t before = directory.GetHeaderChangeCount();
    EXPECT_TRUE(directory.RemoveHeaderReply(HeaderReply(0, 1, 0, 4, 0)));
    // Preset 5 was never put in this bank, so there is nothing to remove and the call reports
    // false.
    EXPECT_FALSE(directory.RemoveHeaderReply(HeaderReply(0, 1, 0, 5, 0)));
    EXPECT_FALSE(directory.RemoveHeaderReply(HeaderReply(0, 0, 0, 6, 0)));   // no such bank
    // Three removals were tried but one took effect, so the change count moves by exactly one.
    EXPECT_EQ(directory.GetHeaderChangeCount(), before + 1);
    AvocetPresetHeader header;
    // Bank 0 of id 1 is addressed as 32 here. The third argument is a position in the bank, not a
    // preset number: with 4 gone, 6 stands at position 0 and position 1 is empty.
    ASSERT_TRUE(directory.CopyHeader(0, 32, 0, header));
    EXPECT_EQ(header.m_presetNumber, 6);
    EXPECT_FALSE(directory.CopyHeader(0, 32, 1, header));
}

}  // namespace

}  // namespace AvocetPresetDirectoryTestLocal
