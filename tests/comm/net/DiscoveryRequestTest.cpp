/*
 * Checks the bytes of two 76-byte packets that share a layout: magic, a name field at offset 4,
 * and binary fields from offset 68 on. The expected bytes are written by hand, so a shifted field
 * or a changed byte order shows up.
 */
#include "comm/net/DiscoveryRequest.h"
#include "comm/net/MeterLogon.h"

#include <gtest/gtest.h>

#include <cstring>

// This file's own names, apart from those of the files compiled with it.
namespace DiscoveryRequestTestLocal {

TEST(DiscoveryRequest, LaysOutMagicNameIdAndZeros)
{
    uint8_t out[DiscoveryRequest::SIZE];
    // The filler makes any byte that Serialize fails to write differ from the expected zeros.
    std::memset(out, 0xCC, sizeof out);
    DiscoveryRequest("Hv Helm", 0x01020304).Serialize(out);
    uint8_t expected[76] = {0x12, 0x34, 0x56, 0x78, 'H', 'v', ' ', 'H', 'e', 'l', 'm'};
    expected[68] = 0x01;
    expected[69] = 0x02;
    expected[70] = 0x03;
    expected[71] = 0x04;
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof expected));
}

TEST(DiscoveryRequest, KeepsAtMost63NameCharacters)
{
    const std::string longName(80, 'x');
    uint8_t out[DiscoveryRequest::SIZE];
    DiscoveryRequest(longName.c_str(), 0).Serialize(out);
    // The name field starts at 4, so its 63rd character is at 66 and the terminator at 67.
    EXPECT_EQ(out[4 + 62], 'x');
    EXPECT_EQ(out[4 + 63], 0);
}

TEST(MeterLogon, PutsTheSelectionOrStateAtOffset72)
{
    // Byte 72 holds the index with 0x80 added, so index 2 gives 0x82 and index 0 gives 0x80, which
    // stays distinct from no index (-1), which gives 0. Byte 73 holds the state.
    const struct { const char* name; int state, index; uint8_t b72, b73; } cases[] = {
        { "connect with index 2", 1, 2,  0x82, 0x01 },
        { "disconnect, no index", 0, -1, 0x00, 0x00 },
        { "connect, no index",    1, -1, 0x00, 0x01 },
        { "disconnect index 0",   0, 0,  0x80, 0x00 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t out[MeterLogon::SIZE];
        MeterLogon::Build(MeterLogon::HvMsgValue(c.state, c.index), out);
        EXPECT_EQ(out[72], c.b72);
        EXPECT_EQ(out[73], c.b73);
        EXPECT_EQ(0, std::memcmp(out, "\x12\x34\x56\x78" "METER PORT\0", 15));
        EXPECT_EQ(out[68] | out[69] | out[70] | out[71] | out[74] | out[75], 0);
    }
}

}  // namespace DiscoveryRequestTestLocal
