/*
 * Checks the discovery reply against a 156-byte packet built by hand, so the expected layout does
 * not come from the code under test. The packet is parsed, compared field by field and serialized
 * again; the other tests damage a copy of it to check what is refused and how text without an end
 * is handled.
 */
#include "comm/net/DiscoveryReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DiscoveryReplyTestLocal {

namespace {

std::vector<uint8_t> HandMadeReply()
{
    std::vector<uint8_t> r(156, 0);
    const uint8_t head[] = {0x12, 0x34, 0x56, 0x78,   // magic
                            0x00, 0x46, 0x00, 0x01,   // device id
                            0x13, 0x89, 0x00, 0x00,   // port 5001, unused
                            0x00, 0x00, 0x00, 0x01,   // flags
                            0x00, 0x00, 0x00, 0x03};  // meters
    std::memcpy(r.data(), head, sizeof head);
    // Only the characters are copied; the zero fill of the vector ends both texts.
    std::memcpy(r.data() + 20, "Lab1_Condor_A", 13);
    std::memcpy(r.data() + 84, "Studio frame", 12);
    // The last two words are big-endian: byte 151 is the low end of the word at 148, giving 7, and
    // byte 152 is the high end of the word at 152, giving 0x80000000.
    r[151] = 7;
    r[152] = 0x80;
    return r;
}

}  // namespace

TEST(DiscoveryReply, ReadsEveryField)
{
    const auto bytes = HandMadeReply();
    DiscoveryReply r;
    ASSERT_TRUE(DiscoveryReply::Parse(bytes.data(), bytes.size(), r));
    EXPECT_EQ(r.deviceId, 0x00460001u);
    EXPECT_EQ(r.port, 5001);
    EXPECT_EQ(r.flags, 1u);
    EXPECT_EQ(r.serviceType, 3u);
    EXPECT_STREQ(r.name, "Lab1_Condor_A");
    EXPECT_STREQ(r.description, "Studio frame");
    EXPECT_EQ(r.word1, 7u);
    EXPECT_EQ(r.word2, 0x80000000u);

    uint8_t again[DiscoveryReply::SIZE];
    r.Serialize(again);
    EXPECT_EQ(0, std::memcmp(again, bytes.data(), DiscoveryReply::SIZE));
}

TEST(DiscoveryReply, RefusesWrongSizesAndMagic)
{
    auto bytes = HandMadeReply();
    DiscoveryReply r;
    // A marker value: a refused packet must leave the caller's reply unchanged.
    r.deviceId = 99;
    const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    auto longer = bytes;
    longer.push_back(0);
    auto swapped = bytes;
    swapped[0] = 0x78; swapped[1] = 0x56; swapped[2] = 0x34; swapped[3] = 0x12;
    const struct { const char* name; const std::vector<uint8_t>* data; } cases[] = {
        { "155 bytes", &shorter }, { "157 bytes", &longer }, { "byte-swapped magic", &swapped },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DiscoveryReply::Parse(c.data->data(), c.data->size(), r));
        EXPECT_EQ(r.deviceId, 99u);
    }
}

TEST(DiscoveryReply, UnterminatedNamesStayInside)
{
    auto bytes = HandMadeReply();
    // Covers bytes 20 to 147, both 64-byte text fields. A length of 63 for each shows that the
    // last place is kept for the terminator and that the name does not run on into the
    // description.
    std::memset(bytes.data() + 20, 'N', 128);   // name and description without any zero
    DiscoveryReply r;
    ASSERT_TRUE(DiscoveryReply::Parse(bytes.data(), bytes.size(), r));
    EXPECT_EQ(std::strlen(r.name), 63u);
    EXPECT_EQ(std::strlen(r.description), 63u);
}

}  // namespace DiscoveryReplyTestLocal
