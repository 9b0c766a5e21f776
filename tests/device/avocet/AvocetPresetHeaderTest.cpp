/*
 * Builds header replies word by word and checks the preset record read from them. A reply has
 * seven leading numbers, then fixed-width name and comment fields, then the algorithm. The table
 * can shorten a reply before it is parsed, so whole, cut and refused messages run through the same
 * checks.
 */
#include "device/avocet/AvocetPresetHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AvocetPresetHeaderTestLocal {

namespace {

// Packs four characters into each word, the first in the low byte: for "Mine", M takes bits 0 to 7
// and e bits 24 to 31. Bytes past the text stay zero, and a text that fills the field gets no
// terminator.
void PutText(std::vector<uint32_t>& out, const std::string& text, size_t words)
{
    for (size_t w = 0; w < words; ++w) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b) {
            const size_t i = 4 * w + b;
            // The step through uint8_t keeps a character of 0x80 or above from being sign-extended
            // over the other bytes of the word.
            if (i < text.size())
                word |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * b);
        }
        out.push_back(word);
    }
}

std::vector<uint32_t> HeaderReply(uint32_t id, uint32_t number, uint32_t used, const std::string& name,
                                  const std::string& comment, uint32_t algorithm)
{
    // 7 numbers + 8 name words + 16 comment words + 1 algorithm word make the 32 given as the
    // length. The bank word is 0 in every reply.
    std::vector<uint32_t> m = {18, 32, 3, id, 0, number, used};
    PutText(m, name, 8);
    PutText(m, comment, 16);
    m.push_back(algorithm);
    return m;
}

}  // namespace

TEST(AvocetPresetHeader, NewRecordIsEmpty)
{
    const AvocetPresetHeader header;
    EXPECT_EQ(header.m_name, "<Empty>");
    EXPECT_EQ(header.m_used, 0u);
}

TEST(AvocetPresetHeader, FillsFromReply18)
{
    const std::string name32(32, 'n');
    const std::string comment64(64, 'c');
    const struct {
        const char* name;
        std::vector<uint32_t> message;
        size_t cut;
        bool ok;
        int32_t bank, number, algorithm;
        uint32_t used;
        std::string presetName, comment;
    } cases[] = {
        {"factory preset", HeaderReply(0, 4, 1, "Speech", "Voice only", 2), 0, true, 0, 4, 2, 1, "Speech",
         "Voice only"},
        {"user preset in bank 32", HeaderReply(1, 0, 1, "Mine", "", 1), 0, true, 32, 0, 1, 1, "Mine", ""},
        {"unused slot", HeaderReply(1, 7, 0, "", "", 0), 0, true, 32, 7, 0, 0, "", ""},
        {"full fields have no zero", HeaderReply(0, 1, 1, name32, comment64, 3), 0, true, 0, 1, 3, 1, name32,
         comment64},
        {"no algorithm word reads 0", HeaderReply(0, 1, 1, "Short", "Cut", 7), 31, true, 0, 1, 0, 1, "Short", "Cut"},
        {"cut in the comment", HeaderReply(0, 1, 1, "N", "abcdefgh", 7), 16, true, 0, 1, 0, 1, "N", "abcd"},
        {"numbers missing", HeaderReply(0, 1, 1, "N", "", 0), 5, false, 0, 0, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> m = c.message;
        // A cut of 0 keeps the whole message. 31 drops just the algorithm word, 16 leaves one
        // comment word and so "abcd", and 5 ends before the preset number, which is refused.
        if (c.cut)
            m.resize(c.cut);
        AvocetPresetHeader header;
        // The marker shows that a refused reply leaves the record as it was, and that an accepted
        // one replaces even an old comment with an empty one.
        header.m_comment = "untouched";
        ASSERT_EQ(AvocetPresetHeader::FromReply(m, header), c.ok);
        if (!c.ok) {
            EXPECT_EQ(header.m_comment, "untouched");
            continue;
        }
        EXPECT_EQ(header.m_presetType, 3);
        // Id 1 with bank word 0 must come out as bank 32, while id 0 stays at bank 0.
        EXPECT_EQ(header.m_bankNumber, c.bank);
        EXPECT_EQ(header.m_presetNumber, c.number);
        EXPECT_EQ(header.m_used, c.used);
        EXPECT_EQ(header.m_name, c.presetName);
        EXPECT_EQ(header.m_comment, c.comment);
        EXPECT_EQ(header.m_algorithmType, c.algorithm);
    }
}

}  // namespace AvocetPresetHeaderTestLocal
