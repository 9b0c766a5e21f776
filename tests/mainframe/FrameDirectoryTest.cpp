/*
 * Checks how FrameDirectory decodes bank, header and text messages from a frame, and how it files
 * banks and preset headers. The helpers build the input bytes: BankData lays out a bank's record,
 * Packed turns data into nibbles with a check sum, Join puts the address bytes in front and
 * Message adds the frame around it all. The first two tests pass such messages to the static
 * decoders, mostly at the edges of their lengths. The last one fills a directory directly, banks
 * first, because a header is refused when its bank is absent.
 */
#include "mainframe/FrameDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameDirectoryTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

// Nibbles, high first, then the 7-bit sum that makes the bytes add up to 0.
Bytes Packed(const Bytes& data)
{
    Bytes out;
    uint8_t sum = 0;
    for (uint8_t b : data) {
        // Two nibbles to a byte keep the values below 128, as MIDI data bytes must be: 0xE9 goes
        // out as 14 and 9.
        out.push_back(b >> 4);
        out.push_back(b & 15);
        sum = static_cast<uint8_t>(sum + b);
    }
    // The sum works modulo 128: for the single byte 0x41 it is 0x3F, as 0x41 + 0x3F = 0x80. With
    // it a packed part has 2n + 1 bytes, so its length is always odd.
    out.push_back(static_cast<uint8_t>((0u - sum) & 0x7F));
    return out;
}

Bytes Message(uint8_t command, const Bytes& body)
{
    // 0xF0 and 0xF7 are the start and end of a MIDI system exclusive message. Seven bytes come
    // before the body, so body byte 0 is message byte 7; case names such as "bytes 10-11" count in
    // the whole message.
    Bytes m = {0xF0, 0x00, 0x3C, 0x21, 0, 0x46, command};
    m.insert(m.end(), body.begin(), body.end());
    m.push_back(0xF7);
    return m;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes BankData(const std::string& name, int count)
{
    // The record is 32 bytes of name, padded with zeros, then the count with its high byte first.
    // The name must fit into those 32 bytes, as nothing here cuts it.
    Bytes data(34, 0);
    std::copy(name.begin(), name.end(), data.begin());
    data[32] = static_cast<uint8_t>(count >> 8);
    data[33] = static_cast<uint8_t>(count);
    return data;
}

}  // namespace

TEST(FrameDirectory, BankInformationIsReadWithinItsLength)
{
    Bytes badSum = Message(0x29, Join({0, 1, 1}, Packed(BankData("A", 5))));
    // The last byte before 0xF7 is the check sum; flipping one bit spoils it and leaves the data
    // intact.
    badSum[badSum.size() - 2] ^= 1;
    // The body begins with type, bank and preset number, the last counted from 1. Without a packed
    // part the message is valid and says that the bank is missing. Data may be shorter than the 34
    // bytes of a full record but not longer.
    const struct { const char* name; Bytes message; bool ok; bool missing; int bank; int dataLength; } cases[] = {
        {"whole", Message(0x29, Join({5, 2, 1}, Packed(BankData("A", 5)))), true, false, 2, 34},
        {"no such bank", Message(0x29, {0, 0, 1}), true, true, 0, 0},
        {"bank 33", Message(0x29, {0, 33, 1}), true, true, 33, 0},
        {"shorter data", Message(0x29, Join({0, 0, 1}, Packed(Bytes(10, 'x')))), true, false, 0, 10},
        {"longer data", Message(0x29, Join({0, 0, 1}, Packed(Bytes(35, 'x')))), false, false, 0, 0},
        {"even packed part", Message(0x29, {0, 0, 1, 1, 2}), false, false, 0, 0},
        {"preset number 0", Message(0x29, {0, 0, 0}), false, false, 0, 0},
        {"too short", Bytes{0xF0, 0x00, 0x3C, 0x21, 0, 0x46, 0x29, 0, 0, 0xF7}, false, false, 0, 0},
        {"bad sum", badSum, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDirectory::BankMessage m;
        ASSERT_EQ(FrameDirectory::DecodeBankInfo(c.message.data(), static_cast<int>(c.message.size()), m), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(m.missing, c.missing);
        EXPECT_EQ(m.bank, c.bank);
        EXPECT_EQ(m.dataLength, c.dataLength);
    }
}

TEST(FrameDirectory, HeadersAndTextsAreReadWithinTheirLengths)
{
    // Message bytes 12 and 13 give the length in 7-bit halves: 2, 44 is 2 * 128 + 44 = 300. Of
    // those 300 bytes 200 are sent and read, whereas 20 bytes for a stated length of 32 are
    // refused.
    const struct { const char* name; Bytes message; bool ok; int dataLength; } headers[] = {
        {"scene", Message(0x21, Join({0, 0, 1, 0, 0, 0, 32}, Packed(Bytes(32, 'a')))), true, 32},
        {"long header read to 200", Message(0x21, Join({1, 0, 1, 0, 0, 2, 44}, Packed(Bytes(200, 'a')))), true, 200},
        {"data shorter than its length", Message(0x21, Join({0, 0, 1, 0, 0, 0, 32}, Packed(Bytes(20, 'a')))), false, 0},
        {"bytes 10-11 not zero", Message(0x21, Join({0, 0, 1, 0, 1, 0, 32}, Packed(Bytes(32, 'a')))), false, 0},
        {"no data", Message(0x21, {0, 0, 1, 0, 0, 0, 32}), false, 0},
    };
    for (const auto& c : headers) {
        SCOPED_TRACE(c.name);
        FrameDirectory::HeaderMessage m;
        ASSERT_EQ(FrameDirectory::DecodeHeader(c.message.data(), static_cast<int>(c.message.size()), m), c.ok);
        if (c.ok) {
            EXPECT_EQ(m.dataLength, c.dataLength);
        }
    }

    const struct { const char* name; Bytes message; bool ok; std::string text; } texts[] = {
        {"empty", Message(0x23, {0, 0, 1}), true, ""},
        {"Latin-1", Message(0x23, Join({0, 0, 1}, Packed({'C', 'a', 'f', 0xE9}))), true, "Caf\xC3\xA9"},
        {"999 bytes", Message(0x23, Join({0, 0, 1}, Packed(Bytes(999, 'i')))), true, std::string(999, 'i')},
        {"1000 bytes", Message(0x23, Join({0, 0, 1}, Packed(Bytes(1000, 'i')))), false, ""},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        uint8_t type = 9;
        int number = 0;
        // The preset value shows whether a refused message leaves the caller's text alone.
        std::string text = "unchanged";
        ASSERT_EQ(FrameDirectory::DecodeText(c.message.data(), static_cast<int>(c.message.size()), type, number, text), c.ok);
        EXPECT_EQ(text, c.ok ? c.text : "unchanged");
    }
}

TEST(FrameDirectory, EngineHeadersCarryAlgorithmAndWizardWordAndBanksStayInOrder)
{
    FrameDirectory d;
    ASSERT_NE(d.AddBank(1, 32, 10), nullptr);
    ASSERT_NE(d.AddBank(1, 0, 10), nullptr);   // a bank announced later still sorts in
    EXPECT_EQ(d.AddBank(2, 0, 10), nullptr) << "the engine types share one library";
    EXPECT_EQ(d.AddBank(6, 0, 10), nullptr);
    BankInfo first;
    // Asked by position with type 3, the library that was filled under type 1 answers, and bank 0
    // comes first although it was added second.
    ASSERT_TRUE(d.CopyBankInfo(3, 0, first));
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_FALSE(d.CopyBankInfo(1, 2, first));

    FrameDirectory::HeaderMessage h;
    h.type = 2;
    // A preset number holds its bank times 128: 32 * 128 + 4 = 4100 belongs to bank 32.
    h.number = 32 * 128 + 4;
    h.length = h.dataLength = 58;
    const char name[] = "Gr\xFC\xDF";
    std::copy(name, name + 4, h.data);
    h.data[35] = 17;
    // Bytes 52 to 55 form one word, high byte first: 0x80, 0, 0, 0x01 reads as 0x80000001.
    h.data[52] = 0x80;
    h.data[55] = 0x01;
    ASSERT_TRUE(d.StoreHeader(h));
    // The header came in with type 2 and is found under type 1, by its full number and not by its
    // place in the bank.
    const PresetHeader* stored = d.GetBank(1, 32, 0)->FindHeader(static_cast<uint16_t>(h.number));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(stored->GetCategory(), 17);
    EXPECT_EQ(stored->GetCategoryWord(), 0x80000001u);
    EXPECT_EQ(stored->GetUsed(), 1);

    h.number = 5 * 128 + 1;   // no bank 5
    EXPECT_FALSE(d.StoreHeader(h));
    d.Clear();
    EXPECT_EQ(d.BankCount(1), 0);
}

}  // namespace FrameDirectoryTestLocal
