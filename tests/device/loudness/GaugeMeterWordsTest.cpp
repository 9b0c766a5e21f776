/*
 * Checks how raw loudness meter words become values: sign and width, elapsed seconds, and the
 * block and value packed in a history word. A second group covers the id map's fallback unit
 * address and its bounds. The last test goes through a fake device whose stamps tell the reader
 * that a word was sent again.
 */
#include "device/loudness/GaugeMeterWords.h"

#include "device/loudness/GaugeIdMap.h"
#include "tests/device/loudness/GaugeTestKit.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace GaugeMeterWordsTestLocal {

namespace {

using namespace GaugeBase;

TEST(GaugeMeterWords, NegatedWordsAreTurnedBackToSixteenBits)
{
    // Negation depends on the word: short-term -500 reads 500, while the descriptor words keep
    // their sign. The last row leaves 16 bits: 0x10005 loses its top bit and reads 5.
    const struct { const char* name; int word; int32_t raw; int16_t value; } cases[] = {
        {"short-term", WORD_SHORT_TERM, -500, 500},
        {"descriptor selector as sent", WORD_DESCRIPTOR_SELECT, -3, -3},
        {"descriptor value as sent", WORD_DESCRIPTOR_VALUE, -230, -230},
        {"time high", WORD_TIME_HIGH, -1, 1},
        {"last history word", WORD_HISTORY_LAST, -0x8FF, 0x8FF},
        {"descriptor word", WORD_DESCRIPTOR_FIRST, -231, -231},
        {"cut to 16 bits", WORD_POSITION, -0x10005, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordValue(c.word, c.raw), c.value);
    }
}

TEST(GaugeMeterWords, ElapsedSecondsTakeTwelveBitsOfEachWord)
{
    // The high word counts units of 4096 seconds, so (1, 0) is 4096.
    EXPECT_EQ(ElapsedSeconds(0, 59), 59u);
    EXPECT_EQ(ElapsedSeconds(1, 0), 4096u);
    EXPECT_EQ(ElapsedSeconds(0x1FFF, 0xF001), 0xFFF001u);   // the bits above 12 are not the time's
}

TEST(GaugeMeterWords, HistoryWordsAddressTheirBlock)
{
    // The bits from 7 up hold the block, the low seven the value. Position is block * 20 + (index
    // - 11), so block 17 at index 30 gives 340 + 19 = 359, the last one on the circle.
    const struct { const char* name; int index; int32_t word; bool ok; int position, value; } cases[] = {
        {"block 0, first word", 11, 0x05, true, 0, 5},
        {"block 0, last word", 30, 0x7F, true, 19, 127},
        {"block 17, first word", 11, (17 << 7) | 9, true, 340, 9},
        {"block 17, last word", 30, 17 << 7, true, 359, 0},
        {"block 18 is past the circle", 11, 18 << 7, false, -1, -1},
        {"block 31", 20, 31 << 7, false, -1, -1},
        {"not a history word", 10, 0x05, false, -1, -1},
        {"past the history words", 31, 0x05, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, which no accepted word yields, so a position or value written for a
        // refused word would show.
        int position = -1, value = -1;
        EXPECT_EQ(DecodeHistoryWord(c.index, c.word, position, value), c.ok);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(value, c.value);
    }
}

TEST(GaugeIdMap, UnitAddressFallsBackToTheEditorsOwn)
{
    const struct { const char* name; int16_t type, group; uint8_t wantType, wantGroup; } cases[] = {
        {"both own", -1, -1, 3, 43},
        {"own type, other group", -1, 44, 3, 44},
        {"other type and group", 6, 127, 6, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeIdMap map = ZIRCON_ID_MAP;
        // -1 means no address of its own, and type and group fall back separately: (-1, 44) gives
        // type 3 from the editor but keeps group 44.
        map.words[ROLE_UNIT_TYPE] = c.type;
        map.words[ROLE_UNIT_GROUP] = c.group;
        uint8_t type = 0, group = 0;
        map.ResolveUnitAddress(3, 43, type, group);
        EXPECT_EQ(type, c.wantType);
        EXPECT_EQ(group, c.wantGroup);
    }
    // Indexes just outside the map on either side read -1, the same as an absent role.
    EXPECT_EQ(ZIRCON_ID_MAP[-1], -1);
    EXPECT_EQ(ZIRCON_ID_MAP[GaugeIdMap::WORDS], -1);
    EXPECT_FALSE(GARNET_ID_MAP.Has(ROLE_UNIT));
    EXPECT_TRUE(EGRET_ENGINE_ID_MAP.Has(ROLE_MOMENTARY_RANGE));
}

class GaugeWordsReader : public gaugetest::GaugeTest {};

TEST_F(GaugeWordsReader, MovedAnswersOncePerStampMove)
{
    GaugeMeterWords words;
    words.Attach(device.get(), gaugetest::MODULE);
    device->Word(WORD_POSITION, -42);
    EXPECT_TRUE(words.Moved(WORD_POSITION));
    // The first call used up the stamp's move; reading the value below does not depend on it.
    EXPECT_FALSE(words.Moved(WORD_POSITION));
    EXPECT_EQ(words.Read(WORD_POSITION), 42);
    device->Word(WORD_POSITION, -43);
    EXPECT_TRUE(words.Moved(WORD_POSITION));
    EXPECT_FALSE(words.Moved(-1));
    EXPECT_FALSE(words.Moved(GaugeMeterWords::WORD_COUNT));
    // A reader without a device reports no movement and reads 0.
    GaugeMeterWords none;
    EXPECT_FALSE(none.Moved(WORD_POSITION));
    EXPECT_EQ(none.Read(WORD_POSITION), 0);
}

}  // namespace

}  // namespace GaugeMeterWordsTestLocal
