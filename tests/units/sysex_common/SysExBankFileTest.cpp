// The bank-file reader: each message is taken only when it is a whole, decodable preset of the
// unit's model and the transfer's kind; what follows the last F7 is an incomplete message.
#include "units/sysex_common/SysExBankFile.h"

#include "tests/units/sysex_common/SysExUnitKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace SysExBankFileTestLocal {

using namespace sysexkit;

// Image sizes in bytes. On the wire each image byte becomes two nibble bytes, with 12 more bytes
// around them: 2 * 176 + 12 = 364 for a system message and 2 * 512 + 12 = 1036 for an engine one.
constexpr int SYSTEM = 176;
constexpr int ENGINE = 512;

// Fills an image with a repeatable pattern; seed 3 gives 3, 10, 17 and so on. As 7 is odd, any 256
// bytes in a row hold every byte value once, so both nibbles take all their values.
Bytes Image(int size, int seed)
{
    Bytes image(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        image[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return image;
}

TEST(SysExBankFile, TakesOnlyWholeDecodablePresetsOfTheModelAndKind)
{
    const Bytes good = PresetData(1, 4225, Image(ENGINE, 3));
    ASSERT_EQ(good.size(), 1036u);
    ASSERT_EQ(PresetData(0, 4225, Image(SYSTEM, 3)).size(), 364u);
    // Each case spoils one thing in a good message. A length that is off by one still ends in F7
    // and is INVALID; only the loss of F7 itself gives INCOMPLETE. The checksum stands just before
    // F7, and its case masks with 0x7F so that the new value is still a legal data byte. The last
    // case grows the message to 1036 + 4000 = 5036 bytes, just past 5000.
    const struct {
        const char* name;
        std::function<void(Bytes&)> spoil;
        SysExBankFile::Next expected;
    } cases[] = {
        {"whole", [](Bytes&) {}, SysExBankFile::MESSAGE},
        {"checksum off by one", [](Bytes& m) { m[m.size() - 2] = (m[m.size() - 2] + 1) & 0x7F; }, SysExBankFile::INVALID},
        {"payload byte changed", [](Bytes& m) { m[500] ^= 0x01; }, SysExBankFile::INVALID},
        {"nibble above 0x0F", [](Bytes& m) { m[11] = 0x1F; }, SysExBankFile::INVALID},
        {"data byte with the top bit", [](Bytes& m) { m[8] = 0x81; }, SysExBankFile::INVALID},
        {"one byte short", [](Bytes& m) { m.erase(m.begin() + 20); }, SysExBankFile::INVALID},
        {"one byte long", [](Bytes& m) { m.insert(m.begin() + 20, 0); }, SysExBankFile::INVALID},
        {"other model", [](Bytes& m) { m[5] = 0x5A; }, SysExBankFile::INVALID},
        {"other maker", [](Bytes& m) { m[3] = 0x22; }, SysExBankFile::INVALID},
        {"other command", [](Bytes& m) { m[6] = 0x21; }, SysExBankFile::INVALID},
        {"system kind in an engine transfer", [](Bytes& m) { m[7] = 0; }, SysExBankFile::INVALID},
        {"engine kind 2", [](Bytes& m) { m[7] = 2; }, SysExBankFile::INVALID},
        {"no F0", [](Bytes& m) { m[0] = 0x00; }, SysExBankFile::INVALID},
        {"no F7", [](Bytes& m) { m.pop_back(); }, SysExBankFile::INCOMPLETE},
        {"longer than 5000 bytes", [](Bytes& m) { m.insert(m.begin() + 10, 4000, 0); }, SysExBankFile::INVALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no damage carries over into the next.
        Bytes m = good;
        c.spoil(m);
        SysExBankFile::Message found;
        EXPECT_EQ(SysExBankFile::FindMessage(m, 0, WREN, 1, ENGINE, found), c.expected);
        if (c.expected == SysExBankFile::MESSAGE) {
            EXPECT_EQ(found.start, 0);
            EXPECT_EQ(found.length, 1036);
        }
    }
}

TEST(SysExBankFile, WalksAFileMessageByMessage)
{
    Bytes file;
    for (int n = 0; n < 3; ++n) {
        const Bytes m = PresetData(0, 4225 + n, Image(SYSTEM, n));
        file.insert(file.end(), m.begin(), m.end());
    }
    const Bytes last = PresetData(0, 4228, Image(SYSTEM, 9));
    // The file is now 3 * 364 = 1092 bytes of whole messages and 363 bytes of the cut one.
    file.insert(file.end(), last.begin(), last.end() - 1);   // the last one without its F7

    int64_t position = 0;
    SysExBankFile::Message found;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(SysExBankFile::FindMessage(file, position, WREN, 0, SYSTEM, found), SysExBankFile::MESSAGE);
        EXPECT_EQ(found.start, position);
        EXPECT_EQ(found.length, 364);
        // The reader keeps no position of its own; the caller goes on from the end of the message
        // found, here 364, 728 and then 1092.
        position = found.start + found.length;
    }
    EXPECT_EQ(SysExBankFile::FindMessage(file, position, WREN, 0, SYSTEM, found), SysExBankFile::INCOMPLETE);
    // A position at the end of the file and a negative one both count as nothing whole left, not
    // as a bad message.
    EXPECT_EQ(SysExBankFile::FindMessage(file, static_cast<int64_t>(file.size()), WREN, 0, SYSTEM, found),
              SysExBankFile::INCOMPLETE);
    EXPECT_EQ(SysExBankFile::FindMessage(file, -1, WREN, 0, SYSTEM, found), SysExBankFile::INCOMPLETE);
    // A message is measured by the kind's image: the engine size does not fit a system message.
    EXPECT_EQ(SysExBankFile::FindMessage(file, 0, WREN, 0, ENGINE, found), SysExBankFile::INVALID);
}

}  // namespace SysExBankFileTestLocal
