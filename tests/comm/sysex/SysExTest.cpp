/*
 * Checks the functions that build, pack and read SysEx frames against exact bytes. The builders
 * run through Build, which hands them a marked buffer and cuts it to the length they return.
 * Further tests cover the 7-bit rule for data bytes, packed binary with its checksum, signed
 * 14-bit values, and the header check on received messages. The tests share only constants and
 * each works on its own buffers.
 */
#include "comm/sysex/SysEx.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SysExTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;
// In the expected frames these two values appear as bytes 4 and 5, 0x10 and 0x4F, right behind F0
// and the three bytes 00 3C 21.
constexpr SysEx::Address ADDRESS{ 0x10, SysEx::MODEL_WREN };

// The builder's return value is taken as the frame length, so a builder that returns 0 gives an
// empty vector. The 0xEE fill has its top bit set, so a byte that was counted but not written
// stands out inside a frame.
Bytes Build(const std::function<size_t(std::span<uint8_t>)>& builder, size_t room = 256)
{
    Bytes out(room, 0xEE);
    const size_t n = builder(out);
    out.resize(n);
    return out;
}

TEST(SysEx, BuildersWriteTheExactBytes)
{
    const uint8_t abc[] = { 'a', 'b', 'c' };
    // Packed, each byte becomes two nibbles, high one first: AB 01 goes out as 0A 0B 00 01. The
    // checksum brings the sum of the original bytes to a multiple of 128: 0xAB + 0x01 = 0xAC, and
    // 0xAC + 0x54 = 0x100.
    const uint8_t bank[] = { 0xAB, 0x01 };
    // Numbers above 127 are split into 7-bit groups, high group first: 300 is 2 * 128 + 44 and
    // goes out as 02 2C. The 21-bit selection 0x12345 takes three groups, 04 46 45. Text ranges
    // include both ends, so 0 to 1 of "Hello" sends H and e. The character E9 goes out as 7F 69,
    // which is -23 in 14 bits, the same character read as a signed value.
    const struct {
        const char* name;
        std::function<size_t(std::span<uint8_t>)> build;
        Bytes expected;
    } cases[] = {
        { "bank info request, bank 2",
          [](auto o) { return SysEx::BankInfoRequest(o, ADDRESS, 3, 2); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x49, 0x03, 0x02, 0x01, 0xF7 } },
        { "preset data request",
          [](auto o) { return SysEx::PresetDataRequest(o, ADDRESS, 1, 300, 5); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x45, 0x01, 0x02, 0x2C, 0x00, 0x05, 0xF7 } },
        { "preset header request: count split in 8 bits, values in 14",
          [](auto o) { return SysEx::PresetHeaderRequest(o, ADDRESS, 4, 129, 200, 1000, 16383); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x46, 0x04, 0x01, 0x01, 0x01, 0x48, 0x07, 0x68, 0x7F, 0x7F, 0xF7 } },
        { "C",
          [](auto o) { return SysEx::CmdC(o, ADDRESS, 2, 1, 128); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x43, 0x02, 0x00, 0x01, 0x01, 0x00, 0xF7 } },
        { "O",
          [](auto o) { return SysEx::CmdO(o, ADDRESS, 5); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4F, 0x05, 0x00, 0x00, 0xF7 } },
        { "parameter request",
          [](auto o) { return SysEx::ParamRequest(o, ADDRESS, 3, 2, 130, 255); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x47, 0x03, 0x02, 0x01, 0x02, 0x01, 0x7F, 0xF7 } },
        { "meter request: 21-bit selection",
          [](auto o) { return SysEx::MeterRequest(o, ADDRESS, 0x12345); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4A, 0x04, 0x46, 0x45, 0xF7 } },
        { "bank data: packed with checksum",
          [&](auto o) { return SysEx::BankData(o, ADDRESS, 1, 200, bank); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x20, 0x01, 0x01, 0x48, 0x0A, 0x0B, 0x00, 0x01, 0x54, 0xF7 } },
        { "parameter, negative value",
          [](auto o) { return SysEx::ParamMessage(o, ADDRESS, 3, 1, 200, -1); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0x03, 0x01, 0x01, 0x48, 0x7F, 0x7F, 0xF7 } },
        { "parameter text: range longer than the text sends the zero; high characters as 7F",
          [](auto o) { return SysEx::ParamTextMessage(o, ADDRESS, 0, 1, 10, 19, "Hi\xE9"); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0x00, 0x01, 0x00, 0x0A,
            0x00, 0x48, 0x00, 0x69, 0x7F, 0x69, 0x00, 0x00, 0xF7 } },
        { "parameter text: range shorter than the text",
          [](auto o) { return SysEx::ParamTextMessage(o, ADDRESS, 0, 1, 0, 1, "Hello"); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0x00, 0x01, 0x00, 0x00, 0x00, 0x48, 0x00, 0x65, 0xF7 } },
        { "preset command",
          [](auto o) { return SysEx::PresetCommand(o, ADDRESS, 1, 129, 3, 7); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4C, 0x01, 0x01, 0x01, 0x03, 0x07, 0xF7 } },
        { "media command without a name",
          [](auto o) { return SysEx::MediaCommand(o, ADDRESS, 1, 2, 3, 4, nullptr, 0); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4D, 0x01, 0x02, 0x03, 0x04, 0xF7 } },
        { "media command with the name abc",
          [&](auto o) { return SysEx::MediaCommand(o, ADDRESS, 1, 2, 3, 4, abc, 3); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4D, 0x01, 0x02, 0x03, 0x04,
            0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5A, 0xF7 } },
        { "S",
          [](auto o) { return SysEx::CmdS(o, ADDRESS, 2, 500); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x53, 0x02, 0x03, 0x74, 0xF7 } },
        { "T",
          [](auto o) { return SysEx::CmdT(o, ADDRESS, 9, 0); },
          { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x54, 0x09, 0x00, 0x00, 0xF7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build(c.build), c.expected);
        // One byte too few: nothing is written (a text message sends fewer characters instead).
        if (std::string(c.name).starts_with("parameter text"))
            continue;
        // The frame would need just one byte more. A builder therefore has to know the full length
        // before it writes, since even the leading F0 would show up against the 0xEE fill.
        Bytes tight(c.expected.size() - 1, 0xEE);
        EXPECT_EQ(c.build(tight), 0u);
        EXPECT_EQ(tight, Bytes(c.expected.size() - 1, 0xEE));
    }
}

TEST(SysEx, DataBytesNeverCarryTheTopBit)
{
    // Out-of-range arguments must not put a status byte inside a frame.
    const Bytes m = Build([](auto o) { return SysEx::ParamMessage(o, { 0xFF, 0xFF }, 255, 200, 1000, 99999); });
    // The same length as a parameter message with ordinary values: cutting the values must not
    // change the layout.
    ASSERT_EQ(m.size(), 14u);
    // The first and the last byte are left out, because F0 and F7 are the two that must have the
    // top bit set.
    for (size_t i = 1; i + 1 < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(m[i], 0x80);
    }
    const uint8_t data[] = { 1 };
    // 20000 is beyond the 14-bit maximum of 16383; its upper part, 20000 >> 7 = 156 or 0x9C, would
    // read as a status byte if it were not masked.
    const Bytes b = Build([&](auto o) { return SysEx::BankData(o, ADDRESS, 1, 20000, data); });
    for (size_t i = 1; i + 1 < b.size(); ++i)
        EXPECT_LT(b[i], 0x80);
}

TEST(SysEx, ParamTextStopsAtTheBuffer)
{
    // A 200-byte buffer takes at most 94 characters.
    std::string text(150, 'x');
    Bytes out(200);
    const size_t n = SysEx::ParamTextMessage(out, ADDRESS, 0, 1, 0, 255, text.c_str());
    // Eleven bytes stand before the text and the F7 behind it, which leaves (200 - 12) / 2 = 94
    // characters at two bytes each. Neither the 150-character text nor the range of 256 is the
    // limit here, and the frame is still closed with F7.
    EXPECT_EQ(n, 12u + 2 * 94);
    EXPECT_EQ(out[n - 1], 0xF7);
}

TEST(SysEx, PackedBinaryRoundTripsAndChecks)
{
    const uint8_t abc[] = { 'a', 'b', 'c' };
    std::array<uint8_t, 7> packed{};
    ASSERT_EQ(SysEx::PackBinary(packed, abc), 7u);
    EXPECT_EQ(packed, (std::array<uint8_t, 7>{ 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5A }));

    // A source must hold exactly 2 * count + 1 bytes, so three bytes need seven, and zero bytes
    // still need the checksum. That is why a lone 00 is accepted for count 0 while an empty source
    // is a size error.
    const struct {
        const char* name;
        Bytes src;
        size_t count;
        SysEx::UnpackResult result;
    } cases[] = {
        { "abc", { 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5A }, 3, SysEx::UnpackResult::OK },
        { "empty", { 0x00 }, 0, SysEx::UnpackResult::OK },
        { "one byte short", { 0x06, 0x01, 0x06, 0x02, 0x06, 0x5A }, 3, SysEx::UnpackResult::SIZE_ERROR },
        { "one byte long", { 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x00, 0x5A }, 3, SysEx::UnpackResult::SIZE_ERROR },
        { "wrong checksum", { 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5B }, 3, SysEx::UnpackResult::SUM_ERROR },
        { "nothing at all", {}, 0, SysEx::UnpackResult::SIZE_ERROR },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination's size tells UnpackBinary how many bytes to expect; the fill shows
        // whether a refused source has written anything.
        Bytes dst(c.count, 0xEE);
        EXPECT_EQ(SysEx::UnpackBinary(dst, c.src), c.result);
        if (c.result == SysEx::UnpackResult::OK)
            EXPECT_EQ(dst, Bytes(abc, abc + c.count));
        else
            EXPECT_EQ(dst, Bytes(c.count, 0xEE));   // untouched
    }

    // Every byte value survives the round trip.
    Bytes all(256);
    // Covers both nibbles in all their values, including bytes from 0x80 up, which could not
    // travel in a SysEx unpacked.
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    Bytes p(SysEx::PackedLength(all.size()));
    ASSERT_EQ(SysEx::PackBinary(p, all), p.size());
    for (uint8_t b : p)
        EXPECT_LT(b, 0x80);
    Bytes back(256);
    EXPECT_EQ(SysEx::UnpackBinary(back, p), SysEx::UnpackResult::OK);
    EXPECT_EQ(back, all);
}

TEST(SysEx, FourteenBitValues)
{
    // The value is high * 128 + low, less 16384 when bit 13 is set. For 7F 1C that is 127 * 128 +
    // 28 = 16284, and 16284 - 16384 = -100.
    const struct { const char* name; uint8_t high, low; int32_t value; } cases[] = {
        { "zero", 0x00, 0x00, 0 },
        { "largest positive", 0x3F, 0x7F, 8191 },
        { "bit 13 set: most negative", 0x40, 0x00, -8192 },
        { "minus one", 0x7F, 0x7F, -1 },
        { "minus 100", 0x7F, 0x1C, -100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SysEx::GetSigned14(c.high, c.low), c.value);
        uint8_t out[2];
        // The same table is run backwards, so reading and writing must agree on the sign and on
        // the byte order.
        SysEx::Put14(out, c.value);
        EXPECT_EQ(out[0], c.high);
        EXPECT_EQ(out[1], c.low);
    }
}

TEST(SysEx, ParamValueIsReadWithinTheMessage)
{
    // Values start at byte 11, two bytes each: index 0 reads 7F 7F and index 1 reads 00 07. Index
    // 2 would begin on the F7 and run over the end, so it gives 0, which a caller cannot tell from
    // a real value of 0.
    const Bytes m = { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0x03, 0x01, 0x00, 0x05, 0x7F, 0x7F, 0x00, 0x07, 0xF7 };
    EXPECT_EQ(SysEx::GetParamValue(m, 0), -1);
    EXPECT_EQ(SysEx::GetParamValue(m, 1), 7);
    EXPECT_EQ(SysEx::GetParamValue(m, 2), 0);    // past the end
    EXPECT_EQ(SysEx::GetParamValue(m, -1), 0);
}

TEST(SysEx, CommandOfChecksHeaderAndModel)
{
    // The command is byte 6. Bytes 0 to 3 and the model in byte 5 must match, while byte 4, the
    // unit, may differ. A refusal is -1, which cannot be mistaken for a command because data bytes
    // are 0 to 127.
    const struct { const char* name; Bytes m; int command; } cases[] = {
        { "ours", { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, 0x22 },
        { "another unit byte is still ours", { 0xF0, 0x00, 0x3C, 0x21, 0x7F, 0x4F, 0x29, 0xF7 }, 0x29 },
        { "another model", { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x51, 0x22, 0xF7 }, -1 },
        { "another maker", { 0xF0, 0x00, 0x3C, 0x22, 0x10, 0x4F, 0x22, 0xF7 }, -1 },
        { "another maker, first byte", { 0xF0, 0x00, 0x3D, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, -1 },
        { "universal non-real-time", { 0xF0, 0x7E, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, -1 },
        { "universal real-time", { 0xF0, 0x7F, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, -1 },
        { "non-commercial", { 0xF0, 0x7D, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, -1 },
        { "too short", { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0xF7 }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SysEx::CommandOf(c.m, SysEx::MODEL_WREN), c.command);
    }
}

}  // namespace

}  // namespace SysExTestLocal
