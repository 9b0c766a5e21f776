/*
 * Builds bank replies word by word and checks what AvocetBankInfo::FromReply reads out of them.
 * BankReply lays out seven header words, then the bank name and the group names through PutText,
 * eight words to a text. A table sends complete, shortened and out-of-range replies through one
 * loop. A refused reply must leave the caller's object as it was.
 */
#include "device/avocet/AvocetBankInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetBankInfoTestLocal {

namespace {

// Four characters to a word, the first in the least significant byte; `words` words, zero padded.
void PutText(std::vector<uint32_t>& out, const std::string& text, size_t words)
{
    for (size_t w = 0; w < words; ++w) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b) {
            const size_t i = 4 * w + b;
            // Text beyond the field is dropped and a shorter text leaves zero bytes; one of
            // exactly 4 * words characters leaves no zero to end it.
            if (i < text.size())
                word |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * b);
        }
        out.push_back(word);
    }
}

std::vector<uint32_t> BankReply(uint32_t type, uint32_t id, uint32_t number, uint32_t count, const std::string& name,
                                const std::vector<std::string>& groups)
{
    std::vector<uint32_t> m = {17, 0, type, id, number, count, 1};
    PutText(m, name, 8);
    for (const std::string& g : groups)
        PutText(m, g, 8);
    // The length word counts the whole message, so it is set once the texts are in: two groups
    // give 7 + 8 + 16 = 31.
    m[1] = static_cast<uint32_t>(m.size());
    return m;
}

}  // namespace

TEST(AvocetBankInfo, FillsFromReply17)
{
    const std::string full32(32, 'N');
    const struct {
        const char* name;
        std::vector<uint32_t> message;
        size_t cut;   // words kept (0: all)
        bool ok;
        // The listGroups values fit one group for ten presets, rounded down and held to 0..8: 32
        // gives 3, 100 gives 8 and -10 gives 0.
        int32_t bankNumber, presetCount, listGroups;
        std::string bankName, group0, group2;
    } cases[] = {
        {"factory bank", BankReply(1, 0, 2, 30, "Scenes", {"A", "B", "C"}), 0, true, 2, 30, 3, "Scenes", "A", "C"},
        {"user bank gets + 32", BankReply(1, 1, 0, 32, "Mine", {"U1", "U2", "U3"}), 0, true, 32, 32, 3, "Mine", "U1",
         "U3"},
        {"name filling its field has no zero", BankReply(0, 0, 0, 10, full32 + "overflow", {"G"}), 0, true, 0, 10, 1,
         full32, "G", ""},
        {"group names stop at the message end", BankReply(0, 0, 0, 30, "B", {"A", "B", "C"}), 7 + 8 + 8 + 3, true, 0,
         30, 3, "B", "A", ""},
        {"cut inside the bank name", BankReply(0, 0, 0, 10, "Abcdefgh", {}), 8, true, 0, 10, 1, "Abcd", "", ""},
        {"count of 100 lists eight groups, names ten", BankReply(0, 0, 0, 100, "Big", {"0", "1", "2"}), 0, true, 0,
         100, 8, "Big", "0", "2"},
        {"negative count names nothing", BankReply(0, 0, 0, 0xFFFFFFF6u, "Neg", {"X"}), 0, true, 0, -10, 0, "Neg", "",
         ""},
        {"huge count is held to the message", BankReply(0, 0, 0, 0x7FFFFFFF, "H", {"X"}), 0, true, 0, 0x7FFFFFFF, 8,
         "H", "X", ""},
        {"five numbers missing", BankReply(0, 0, 0, 10, "x", {}), 6, false, 0, 0, 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> m = c.message;
        // Shortening leaves the length word at its old value, so the result depends on the words
        // really present: 8 words are the header and one name word, hence "Abcd".
        if (c.cut)
            m.resize(c.cut);
        AvocetBankInfo info;
        info.m_name = "untouched";
        ASSERT_EQ(AvocetBankInfo::FromReply(m, info), c.ok);
        if (!c.ok) {
            EXPECT_EQ(info.m_name, "untouched");
            continue;
        }
        EXPECT_EQ(info.m_bankNumber, c.bankNumber);
        EXPECT_EQ(info.m_presetCount, c.presetCount);
        EXPECT_EQ(info.GetListGroupCount(), c.listGroups);
        EXPECT_EQ(info.m_name, c.bankName);
        EXPECT_EQ(info.m_groupNames[0], c.group0);
        EXPECT_EQ(info.m_groupNames[2], c.group2);
        EXPECT_EQ(info.IsUserBank(), c.bankNumber >= 32);
    }
}

}  // namespace AvocetBankInfoTestLocal
