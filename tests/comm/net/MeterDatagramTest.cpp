/*
 * Tables of hand-written bytes drive the static functions that take a meter datagram apart. Parse
 * is checked on the header and the payload length it reports, SysExKeepLength on how many bytes of
 * a message are kept for a given engine mask, and WordCount on whole and broken sizes. The
 * functions share no state, so the cases can run in any order.
 */
#include "comm/net/MeterDatagram.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace MeterDatagramTestLocal {

TEST(MeterDatagram, ChecksTheHeaderAgainstWhatArrived)
{
    // The header is two big-endian 16-bit numbers, the id and then the payload length: 0x02, 0x01
    // is 513, one over the limit of 512 passed below. That case has no payload either, so the
    // limit must be tested before the bytes present.
    const struct { const char* name; std::vector<uint8_t> data; MeterDatagram::Result result; int length; } cases[] = {
        { "good",              {0, 3, 0, 2, 0xF0, 0xF7},       MeterDatagram::OK,        2 },
        { "empty payload",     {0, 3, 0, 0},                   MeterDatagram::OK,        0 },
        { "extra bytes",       {0, 3, 0, 1, 0xFE, 9, 9},       MeterDatagram::OK,        1 },
        { "no header",         {0, 3, 0},                      MeterDatagram::TOO_SHORT, -1 },
        { "nothing",           {},                             MeterDatagram::TOO_SHORT, -1 },
        { "length over 512",   {0, 3, 0x02, 0x01},             MeterDatagram::TOO_LONG,  -1 },
        { "length past end",   {0, 3, 0, 5, 1, 2, 3},          MeterDatagram::TRUNCATED, -1 },
        { "other id",          {0, 8, 0, 1, 0xFE},             MeterDatagram::WRONG_ID,  -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused cases expect -1 as well, so a failing Parse must not hand out a length.
        int length = -1;
        EXPECT_EQ(MeterDatagram::Parse(c.data.data(), static_cast<int>(c.data.size()), 3, 512, length), c.result);
        EXPECT_EQ(length, c.length);
    }
}

TEST(MeterDatagram, KeepsSelectedEnginesAndNonMeterMessages)
{
    // Byte 6 (0x2A) marks a meter message and byte 7 is the engine, tested against that bit of the
    // mask: engine 1 needs 0x0002. The 0x99 after the end byte is not counted, hence 10 of 11
    // bytes.
    const std::vector<uint8_t> engine0 = {0xF0, 0x00, 0x20, 0x0D, 0x00, 0x46, 0x2A, 0x00, 0x11, 0xF7, 0x99};
    const std::vector<uint8_t> engine1 = {0xF0, 0x00, 0x20, 0x0D, 0x00, 0x46, 0x2A, 0x01, 0x11, 0xF7};
    const std::vector<uint8_t> other = {0xF0, 0x00, 0x20, 0x0D, 0x00, 0x46, 0x10, 0x01, 0xF7};
    const std::vector<uint8_t> shortOne = {0xF0, 0x01, 0xF7};
    // It stops just before the engine byte, so even a mask with all bits set keeps nothing and
    // reports truncation.
    const std::vector<uint8_t> noEngine = {0xF0, 0x00, 0x20, 0x0D, 0x00, 0x46, 0x2A};
    const std::vector<uint8_t> noEnd = {0xF0, 0x00, 0x20, 0x0D};
    const struct { const char* name; const std::vector<uint8_t>* p; uint16_t mask; int keep; bool truncated; } cases[] = {
        { "engine 0 selected",        &engine0,  0x0001, 10, false },
        { "engine 1 not selected",    &engine1,  0x0001, 0,  false },
        { "engine 1 selected",        &engine1,  0x0002, 10, false },
        { "not a meter message",      &other,    0x0000, 9,  false },
        { "shorter than 7 bytes",     &shortOne, 0x0000, 3,  false },
        { "meter without engine",     &noEngine, 0xFFFF, 0,  true },
        { "no end byte",              &noEnd,    0xFFFF, 4,  false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool truncated = false;
        EXPECT_EQ(MeterDatagram::SysExKeepLength(c.p->data(), static_cast<int>(c.p->size()), c.mask, truncated), c.keep);
        EXPECT_EQ(truncated, c.truncated);
    }
    // A word is four bytes; a size that is no multiple of four gives -1.
    EXPECT_EQ(MeterDatagram::WordCount(8), 2);
    EXPECT_EQ(MeterDatagram::WordCount(7), -1);
}

}  // namespace MeterDatagramTestLocal
