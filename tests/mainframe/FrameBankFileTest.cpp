/*
 * Exercises the search for preset messages in the bytes of a bank file and the building of a file
 * path from a folder and a name. Messages are made by a helper, damaged in one respect per case,
 * and handed to FindBlock, which fills a Block and answers BLOCK, INVALID or END. Adding a block's
 * start and length gives the position for the next search, which is how a file with several
 * messages is read through.
 */
#include "mainframe/FrameBankFile.h"

#include <gtest/gtest.h>

#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameBankFileTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

// The message has 10 header bytes, the packed bytes and the closing F7, so the default length is
// 10 + 5 + 1 = 16.
Bytes Preset(uint8_t type, int number, uint8_t model = 0x46, size_t packed = 5)
{
    // The number is split into two 7-bit halves, because data bytes between F0 and F7 must keep
    // the top bit clear: 130 becomes 1 and 2.
    Bytes m = {0xF0, 0x00, 0x3C, 0x21, 3, model, 0x20, type, static_cast<uint8_t>(number >> 7),
               static_cast<uint8_t>(number & 0x7F)};
    m.insert(m.end(), packed, 0x01);
    m.push_back(0xF7);
    return m;
}

}  // namespace

TEST(FrameBankFile, FindsEachPresetMessageOrSaysWhyNot)
{
    Bytes highBit = Preset(0, 1);
    // Index 11 is the second packed byte, past the 10 header bytes, so the header itself stays
    // valid.
    highBit[11] = 0x81;
    Bytes notStart = Preset(0, 1);
    notStart[0] = 0x00;
    // END means that no complete message is left, INVALID that the bytes found are not acceptable.
    // A missing F7 therefore gives END, but a wrong model gives INVALID. The size limit is met
    // exactly with 9989 packed bytes, as 10 + 9989 + 1 = 10000; one more is refused.
    const struct { const char* name; Bytes file; int64_t position; uint8_t type; FrameBankFile::Next next; uint8_t blockType; int number; } cases[] = {
        {"scene", Preset(0, 130), 0, 0, FrameBankFile::BLOCK, 0, 130},
        {"engine type 2 in a type 1 transfer", Preset(2, 5), 0, 1, FrameBankFile::BLOCK, 2, 5},
        {"scene in an engine transfer", Preset(0, 5), 0, 1, FrameBankFile::INVALID, 0, 0},
        {"routing in a scene transfer", Preset(5, 5), 0, 0, FrameBankFile::INVALID, 0, 0},
        {"other model", Preset(0, 1, 0x4D), 0, 0, FrameBankFile::INVALID, 0, 0},
        {"data byte with the top bit", highBit, 0, 0, FrameBankFile::INVALID, 0, 0},
        {"not at a message start", notStart, 0, 0, FrameBankFile::INVALID, 0, 0},
        {"longer than 10000 bytes", Preset(0, 1, 0x46, 9990), 0, 0, FrameBankFile::INVALID, 0, 0},
        {"10000 bytes", Preset(0, 1, 0x46, 9989), 0, 0, FrameBankFile::BLOCK, 0, 1},
        {"too short", Bytes{0xF0, 0x00, 0x3C, 0x21, 3, 0x46, 0x20, 0, 0xF7}, 0, 0, FrameBankFile::INVALID, 0, 0},
        {"no F7", Bytes{0xF0, 0x00, 0x3C, 0x21, 3, 0x46, 0x20, 0, 0, 1, 1}, 0, 0, FrameBankFile::END, 0, 0},
        {"at the end", Preset(0, 1), 16, 0, FrameBankFile::END, 0, 0},
        {"before the start", Preset(0, 1), -1, 0, FrameBankFile::END, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBankFile::Block block;
        ASSERT_EQ(FrameBankFile::FindBlock(c.file, c.position, 0x46, c.type, block), c.next);
        if (c.next != FrameBankFile::BLOCK)
            continue;
        // The type reported is the one in the message, not the one asked for: type 2 found in a
        // type 1 transfer stays 2.
        EXPECT_EQ(block.type, c.blockType);
        EXPECT_EQ(block.number, c.number);
        EXPECT_EQ(block.length, static_cast<int>(c.file.size()));
    }

    // A chain is walked message by message.
    Bytes chain = Preset(1, 1);
    const Bytes second = Preset(1, 2);
    chain.insert(chain.end(), second.begin(), second.end());
    FrameBankFile::Block block;
    ASSERT_EQ(FrameBankFile::FindBlock(chain, 0, 0x46, 1, block), FrameBankFile::BLOCK);
    // The first message covers bytes 0 to 15, so this search starts at 16 and the last one at 32,
    // the end of the chain.
    ASSERT_EQ(FrameBankFile::FindBlock(chain, block.start + block.length, 0x46, 1, block), FrameBankFile::BLOCK);
    EXPECT_EQ(block.number, 2);
    EXPECT_EQ(FrameBankFile::FindBlock(chain, block.start + block.length, 0x46, 1, block), FrameBankFile::END);
}

TEST(FrameBankFile, NamesStayInTheBankFolder)
{
    // Two dots are refused as a whole name but allowed inside one, so "..syx" passes; either kind
    // of slash is refused anywhere.
    const struct { const char* name; const char* path; } cases[] = {
        {"Bank 1.syx", "/banks/Bank 1.syx"}, {"..syx", "/banks/..syx"}, {"", nullptr}, {".", nullptr},
        {"..", nullptr}, {"../x.syx", nullptr}, {"a/b.syx", nullptr}, {"a\\b.syx", nullptr}, {"tab\t.syx", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset text shows that a refused name leaves the caller's path untouched.
        std::string path = "unchanged";
        EXPECT_EQ(FrameBankFile::MakePath("/banks/", c.name, path), c.path != nullptr);
        EXPECT_EQ(path, c.path ? c.path : "unchanged");
    }
    std::string path;
    EXPECT_FALSE(FrameBankFile::MakePath("/banks", std::string(256, 'n'), path));
}

}  // namespace FrameBankFileTestLocal
