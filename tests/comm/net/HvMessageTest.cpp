/*
 * Checks the bytes of the two message kinds: a four-byte header of id and payload length, both
 * big-endian, then the payload. Each test sends a short message and then one over the limit, which
 * has to be cut and not refused.
 */
#include "comm/net/HvMidiMessage.h"
#include "comm/net/HvMsgMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvMessageTestLocal {

TEST(HvMidiMessage, SerializesIdLengthAndBytes)
{
    HvMidiMessage m;
    const uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
    m.Set(bytes, 3, 2);
    uint8_t out[516];
    ASSERT_EQ(m.Serialize(out), 7);
    const uint8_t expected[] = {0x00, 0x02, 0x00, 0x03, 0xF0, 0x7E, 0xF7};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof expected));

    std::vector<uint8_t> many(600, 1);
    // 600 bytes are cut to 512 = 0x0200; with the header that makes 516, the size of the buffer.
    m.Set(many.data(), 600, 2);
    EXPECT_EQ(m.Length(), 512);
    EXPECT_EQ(m.Serialize(out), 516);
    EXPECT_EQ(out[2], 0x02);
    EXPECT_EQ(out[3], 0x00);
}

TEST(HvMsgMessage, SerializesWordsBigEndian)
{
    HvMsgMessage m;
    const uint32_t words[] = {7, 1, 0x01020304};
    m.Set(words, 3, 6);
    uint8_t out[1600];
    ASSERT_EQ(m.Serialize(out), 16);
    const uint8_t expected[] = {0x00, 0x06, 0x00, 0x0C, 0, 0, 0, 7, 0, 0, 0, 1, 1, 2, 3, 4};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof expected));

    std::vector<uint32_t> many(500, 9);
    // 500 words are cut to 399, which is 1596 bytes, or 1600 with the header. The length field
    // counts bytes, not words.
    m.Set(many.data(), 500, 6);
    EXPECT_EQ(m.Count(), 399);
    EXPECT_EQ(m.Serialize(out), 1600);
    EXPECT_EQ(out[2], 0x06);   // 1596 = 0x063C
    EXPECT_EQ(out[3], 0x3C);
}

}  // namespace HvMessageTestLocal
