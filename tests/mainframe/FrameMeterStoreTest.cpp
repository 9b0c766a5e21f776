/*
 * Checks the store behind the frame's meters: messages raise levels, Decay lowers them as time
 * goes on, and poll counters choose which kinds are requested. Message builds the raw bytes, the
 * fixture's Store feeds them in, and the values, change counts and refresh flag show what
 * happened. Level kinds keep a peak in entries 0 to 15 and its hold 16 entries higher. Levels fall
 * only while their kind is requested or still falling, so tests of falling levels call
 * RequestAllLevels first; indicators need no request. Times are passed in as plain numbers, so no
 * test waits.
 */
#include "mainframe/FrameMeterStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameMeterStoreTestLocal {

namespace {

// One reading as the frame sends it. The index is cut to a byte and the value to 13 bits, so a
// test can also send an index the store has to refuse.
struct Triple {
    int32_t index;
    int32_t value;
    bool clip = false;
};

// F0 00 3C 21 unit model 2A kind (index high low)... F7, values as 13-bit two's complement. A lone
// triple is sent twice (storing it again changes nothing): a message of one triple is too short.
std::vector<uint8_t> Message(int32_t kind, std::initializer_list<Triple> triples, bool repeatLone = true)
{
    // These eight bytes, three per triple and the closing F7 make 12 bytes for one triple and 15
    // for two.
    std::vector<uint8_t> m = { 0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2A, static_cast<uint8_t>(kind) };
    std::vector<Triple> all(triples);
    if (repeatLone && all.size() == 1)
        all.push_back(all[0]);
    for (const Triple& t : all) {
        // Masking gives the 13-bit form: -100 becomes 8092, sent as high 0x3F and low 0x1C. The
        // clip flag is bit 6 of the high byte, just above the sign bit, so the same value with
        // clip has high 0x7F.
        const uint32_t v = static_cast<uint32_t>(t.value) & 0x1FFF;
        m.push_back(static_cast<uint8_t>(t.index));
        m.push_back(static_cast<uint8_t>((v >> 7) | (t.clip ? 0x40 : 0)));
        m.push_back(static_cast<uint8_t>(v & 0x7F));
    }
    m.push_back(0xF7);
    return m;
}

struct Expect {
    int32_t kind;
    int32_t entry;
    int32_t value;
};

class FrameMeterStoreTest : public ::testing::Test {
protected:
    void Store(int32_t kind, std::initializer_list<Triple> triples, uint32_t now)
    {
        const std::vector<uint8_t> m = Message(kind, triples);
        m_store.Store(m.data(), m.size(), TimeStamp(now));
    }

    // Requests every level kind, as open pages of all meter groups would.
    void RequestAllLevels(uint32_t now)
    {
        // Counters 3 to 8 belong to level kinds 0 to 5, so this requests those six kinds and no
        // algorithm values.
        const int32_t polls[13] = { 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0 };
        uint32_t mask = 0;
        // SelectMeters returns true for a first or changed request. A second call with the same
        // counters within 800 ms would fail here.
        ASSERT_TRUE(m_store.SelectMeters(polls, 13, TimeStamp(now), mask));
    }

    void ExpectValues(std::initializer_list<Expect> expected)
    {
        for (const Expect& e : expected) {
            SCOPED_TRACE(::testing::Message() << "kind " << e.kind << " entry " << e.entry);
            EXPECT_EQ(m_store.GetValue(e.kind, e.entry), e.value);
        }
    }

    FrameMeterStore m_store;
};

// The value is the low six bits of the high byte followed by the low seven of the other. 0x3C and
// 0x20 give 60 * 128 + 32 = 7712, and less 8192 that is -480. Bit 6 of the high byte and bit 7 of
// both are left out.
TEST(FrameMeterDecode, ThirteenBitTwosComplementIgnoringTheClipFlag)
{
    const struct { const char* name; uint8_t high, low; int32_t value; } cases[] = {
        { "zero",                  0x00, 0x00, 0 },
        { "low byte only",         0x00, 0x48, 72 },
        { "high bits 0..4",        0x01, 0x00, 128 },
        { "largest",               0x1F, 0x7F, 4095 },
        { "minus one",             0x3F, 0x7F, -1 },
        { "smallest",              0x20, 0x00, -4096 },
        { "decay floor",           0x3C, 0x20, -480 },
        { "clip flag not a bit",   0x7F, 0x7F, -1 },
        { "high bit 7 not a bit",  0x80, 0x05, 5 },
        { "low bit 7 not a bit",   0x00, 0x85, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameMeterStore::DecodeValue(c.high, c.low), c.value);
    }
}

// The rows fit a step of 4 plus a sixteenth of the distance from zero, rounded down: -100 falls by
// 4 + 6 to -110, and 2000 by 4 + 125 to 1871.
TEST(FrameMeterDecay, EveryStepFallsFasterFurtherFromZero)
{
    const struct { int32_t value, next; } cases[] = {
        { 0, -4 }, { -1, -5 }, { -15, -19 }, { -16, -21 }, { -100, -110 }, { -480, -514 },
        // Above 0 the step mirrors the one below it: it must fall, not stay or grow.
        { 64, 56 }, { 72, 64 }, { 100, 90 }, { 2000, 1871 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FrameMeterStore::DecayStep(c.value), c.next);
    }
    // A value that stayed put or rose here would keep a level from reaching the floor, so the
    // whole range is walked.
    for (int32_t v = FrameMeterStore::DECAY_FLOOR; v <= FrameMeterStore::LEVEL_MAX; ++v)
        ASSERT_LT(FrameMeterStore::DecayStep(v), v) << v;
}

// The levels start at -2000 and not at 0, because 0 is a real, loud reading on this scale. The
// entries also show the sizes: 128 per algorithm kind, 16 clips, 4 engine states and single status
// lamps.
TEST_F(FrameMeterStoreTest, StartsWithLevelsOffAndEverythingElseZero)
{
    ExpectValues({ { 0, 0, -2000 }, { 1, 31, -2000 }, { 5, 16, -2000 }, { 6, 0, 0 }, { 9, 127, 0 },
                   { 10, 15, 0 }, { 11, 3, 0 }, { 12, 0, 0 }, { 15, 0, 0 } });
    EXPECT_EQ(m_store.GetChangeCount(0, 0), 0u);
    EXPECT_FALSE(m_store.TakeRefresh());
}

TEST_F(FrameMeterStoreTest, MessagesStoreByTheirKindsRules)
{
    // Levels keep the higher of the old and new value, so -4000 leaves -2000 in place. Inputs stop
    // at 72 and engine levels at 2000. A clip flag on an output lights its entry in kind 10 along
    // with kinds 12 and 14. A value other than zero at index 0 of algorithm kind 6 to 9 lights
    // entry kind - 6 of kind 11, so kind 8 lights entry 2, and kind 14 with it. Algorithm readings
    // of exactly 2000 or -2000 are skipped, while 1999 is stored.
    const struct {
        const char* name;
        std::vector<uint8_t> message;
        std::vector<Expect> expected;
    } cases[] = {
        { "input raises peak and hold", Message(0, { { 3, -100 } }), { { 0, 3, -100 }, { 0, 19, -100 } } },
        { "input above 72 reads 72", Message(0, { { 0, 500 } }), { { 0, 0, 72 }, { 0, 16, 72 } } },
        { "engine level not capped at 72", Message(2, { { 15, 500 } }), { { 2, 15, 500 }, { 2, 31, 500 } } },
        { "engine level capped at its range", Message(5, { { 0, 4000 } }), { { 5, 0, 2000 }, { 5, 16, 2000 } } },
        { "below off stores nothing", Message(3, { { 0, -4000 } }), { { 3, 0, -2000 } } },
        { "two triples", Message(1, { { 0, -10 }, { 1, -20 } }), { { 1, 0, -10 }, { 1, 1, -20 } } },
        { "output clip lights the warnings", Message(1, { { 7, -300, true } }),
          { { 1, 7, -300 }, { 10, 7, 2000 }, { 12, 0, 2000 }, { 14, 0, 2000 }, { 13, 0, 0 }, { 15, 0, 0 } } },
        { "input clip flag is no clip", Message(0, { { 7, -300, true } }), { { 0, 7, -300 }, { 10, 7, 0 }, { 12, 0, 0 } } },
        { "algorithm value and engine status", Message(8, { { 0, 5 }, { 127, -7 } }),
          { { 8, 0, 5 }, { 8, 127, -7 }, { 11, 2, 2000 }, { 14, 0, 2000 }, { 12, 0, 0 }, { 11, 0, 0 } } },
        { "algorithm zero at index 0 is no status", Message(6, { { 0, 0 } }), { { 11, 0, 0 }, { 14, 0, 0 } } },
        { "algorithm status only from index 0", Message(6, { { 1, 9 } }), { { 6, 1, 9 }, { 11, 0, 0 } } },
        { "algorithm full scale skipped", Message(7, { { 4, 2000 }, { 5, -2000 }, { 6, 1999 } }),
          { { 7, 4, 0 }, { 7, 5, 0 }, { 7, 6, 1999 } } },
        { "indexes past the kind skipped", Message(0, { { 16, 10 }, { 127, 10 } }), { { 0, 16, -2000 } } },
        { "index byte above 127 skipped", Message(2, { { 200, 10 } }), { { 2, 8, -2000 } } },
        { "indicator kinds not taken from messages", Message(12, { { 0, 2000 } }), { { 12, 0, 0 }, { 14, 0, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case, since levels only rise on a message and lit indicators would carry
        // over.
        FrameMeterStore store;
        store.Store(c.message.data(), c.message.size(), TimeStamp(1000));
        for (const Expect& e : c.expected) {
            SCOPED_TRACE(::testing::Message() << "kind " << e.kind << " entry " << e.entry);
            EXPECT_EQ(store.GetValue(e.kind, e.entry), e.value);
        }
    }
}

TEST_F(FrameMeterStoreTest, ShortOrCutMessagesStoreNothingPastTheirEnd)
{
    std::vector<uint8_t> m = Message(0, { { 2, -50 } }, false);   // 12 bytes: shorter than a meter message may be
    m_store.Store(m.data(), m.size(), TimeStamp(1000));
    EXPECT_EQ(m_store.GetValue(0, 2), -2000);

    m = Message(0, { { 2, -50 }, { 3, -60 } });
    // The closing F7 moves into the place of the lost byte. Read as data it would make entry 3
    // show -9, so the store has to stop before it.
    m.erase(m.end() - 2);                                   // the second triple lost its last byte
    m_store.Store(m.data(), m.size(), TimeStamp(1000));
    EXPECT_EQ(m_store.GetValue(0, 2), -50);
    EXPECT_EQ(m_store.GetValue(0, 3), -2000);

    // A null pointer stores nothing, even with a length that looks long enough.
    m_store.Store(nullptr, 40, TimeStamp(1000));
    EXPECT_EQ(m_store.GetValue(0, 2), -50);
}

// A reading sets the fall time to 200 ms after it. An equal reading moves that time without
// counting as a change; a lower one does neither. The fixture sends a lone triple twice, and the
// second copy is such an equal reading, so it adds nothing to the counts.
TEST_F(FrameMeterStoreTest, RaiseCountsOnlyRisesAndAnEqualValueOnlyRenewsTheFallTime)
{
    RequestAllLevels(1000);
    Store(2, { { 0, -100 } }, 1000);                  // falls from 1200; peak and hold each count
    EXPECT_EQ(m_store.GetChangeCount(2, 0), 2u);
    // Reading the flag also clears it, which is why the first row can expect false.
    EXPECT_TRUE(m_store.TakeRefresh());

    const struct { const char* name; int32_t value; uint32_t now; int32_t peak; uint32_t count; bool refresh; } steps[] = {
        { "equal value",                 -100, 1100, -100, 2, false },   // now falls from 1300
        { "lower value",                 -150, 1150, -100, 2, false },
        { "no fall before the new time", -100, 1250, -100, 2, false },   // falls from 1450 now
        { "higher value",                -90,  1260, -90,  4, true  },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Store(2, { { 0, s.value } }, s.now);
        // Decaying at the time of the reading shows that the renewed fall time holds: at 1250 the
        // peak would be 50 ms from falling without it.
        m_store.Decay(TimeStamp(s.now));
        EXPECT_EQ(m_store.GetValue(2, 0), s.peak);
        EXPECT_EQ(m_store.GetChangeCount(2, 0), s.count);
        EXPECT_EQ(m_store.GetChangeCount(2, 16), s.count);   // the hold shares the peak's counter
        EXPECT_EQ(m_store.TakeRefresh(), s.refresh);
    }
}

TEST_F(FrameMeterStoreTest, PeakFallsEvery40MsFromItsFallTime)
{
    RequestAllLevels(1000);
    Store(0, { { 5, 0 } }, 1000);
    // The first step comes after 1200 and the next ones 40 ms apart, so the calls at 1200 and 1240
    // change nothing. The steps are 4 until the value reaches -16, where the next one is 5. The
    // hold stays at 0 because it waits 3000 ms longer than the peak.
    const struct { uint32_t now; int32_t peak; int32_t hold; } steps[] = {
        { 1200, 0, 0 },     // not after the fall time yet
        { 1220, -4, 0 },
        { 1240, -4, 0 },
        { 1260, -8, 0 },
        { 1300, -12, 0 },
        { 1340, -16, 0 },
        { 1380, -21, 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        m_store.Decay(TimeStamp(s.now));
        EXPECT_EQ(m_store.GetValue(0, 5), s.peak);
        EXPECT_EQ(m_store.GetValue(0, 21), s.hold);
    }
}

// The hold falls by the same steps as a peak, but does not go below it. The peak first drops from
// 0 past -100, then the next reading lifts it to -100 and the repeated readings keep it there.
TEST_F(FrameMeterStoreTest, HoldStepsDownToItsPeakAndWaitsThere)
{
    RequestAllLevels(1000);
    Store(2, { { 0, 0 } }, 1000);   // hold falls from 4200
    // Every 20 ms up to 4860 a frame reading of -100 keeps the peak there once it has fallen to it.
    const struct { uint32_t now; int32_t hold; uint32_t countsSince4200; } rows[] = {
        { 4200, 0, 0 }, { 4220, -4, 1 }, { 4240, -4, 1 }, { 4260, -8, 2 }, { 4380, -21, 5 },
        { 4820, -94, 16 },
        { 4860, -100, 17 },    // the step to -103 would not be above the peak: the hold joins it
    };
    uint32_t at4200 = 0;
    size_t row = 0;
    for (uint32_t now = 1000; now <= 4860; now += 20) {
        Store(2, { { 0, -100 } }, now);
        m_store.Decay(TimeStamp(now));
        // The count is taken here because the peak's own fall and its last rise share the counter.
        // From 4200 on the hold alone changes, so the difference counts its steps: 16 by 4820 and
        // the joining one at 4860.
        if (now == 4200)
            at4200 = m_store.GetChangeCount(2, 0);
        // The rows are in time order and the loop passes through more times than they list, so the
        // others are skipped.
        if (row >= std::size(rows) || now != rows[row].now)
            continue;
        SCOPED_TRACE(now);
        EXPECT_EQ(m_store.GetValue(2, 0), -100);
        EXPECT_EQ(m_store.GetValue(2, 16), rows[row].hold);
        EXPECT_EQ(m_store.GetChangeCount(2, 0) - at4200, rows[row].countsSince4200);
        ++row;
    }
    // Without this check, a row whose time the loop does not hit would be passed over silently.
    EXPECT_EQ(row, std::size(rows));

    // Without readings the peak falls from 5060; the hold waits until 3000 ms after its last step.
    for (uint32_t now = 4880; now <= 7840; now += 20)
        m_store.Decay(TimeStamp(now));
    EXPECT_LT(m_store.GetValue(2, 0), -100);
    EXPECT_EQ(m_store.GetValue(2, 16), -100);
    // One call 20 ms later takes the hold from -100 to -110, an ordinary step, and not straight
    // down to the peak.
    m_store.Decay(TimeStamp(7860));
    EXPECT_EQ(m_store.GetValue(2, 16), -110);   // then steps on above the fallen peak
}

// A level stops once it is below DECAY_FLOOR. Its last step starts at or above the floor and ends
// under it, so it does not come to rest on the floor itself.
TEST_F(FrameMeterStoreTest, LevelsFallToTheFloorAndStopThere)
{
    RequestAllLevels(1000);
    Store(3, { { 1, 2000 } }, 1000);
    int32_t last = 2000;
    for (uint32_t now = 1220; now < 20000; now += 20) {
        m_store.Decay(TimeStamp(now));
        const int32_t peak = m_store.GetValue(3, 1);
        // The steps fall on 1220, 1260 and so on, times that leave 20 when divided by 40. At those
        // the peak must fall; at the calls between them it may stay.
        if (last >= FrameMeterStore::DECAY_FLOOR && now % 40 == 20) {
            ASSERT_LT(peak, last) << now;
        }
        ASSERT_LE(peak, last) << now;
        ASSERT_GE(peak, FrameMeterStore::LEVEL_OFF) << now;
        last = peak;
    }
    EXPECT_LT(last, FrameMeterStore::DECAY_FLOOR);
    EXPECT_LT(m_store.GetValue(3, 17), FrameMeterStore::DECAY_FLOOR);
    // At rest a later Decay must change neither the value nor the count.
    const uint32_t count = m_store.GetChangeCount(3, 1);
    m_store.Decay(TimeStamp(30000));
    EXPECT_EQ(m_store.GetValue(3, 1), last);
    EXPECT_EQ(m_store.GetChangeCount(3, 1), count);
}

TEST_F(FrameMeterStoreTest, OnlyRequestedOrStillFallingKindsDecay)
{
    Store(0, { { 0, -100 } }, 1000);
    Store(2, { { 0, -100 } }, 1000);
    m_store.Decay(TimeStamp(1300));
    ExpectValues({ { 0, 0, -100 }, { 2, 0, -100 } });   // nothing requested yet

    // Counter 3 alone stands for the inputs, kind 0.
    const int32_t inputsOnly[13] = { 0, 0, 0, 1, 0 };
    uint32_t mask = 0;
    ASSERT_TRUE(m_store.SelectMeters(inputsOnly, 13, TimeStamp(1300), mask));
    // The fall was due from 1200, yet this call takes one step, to -110, and does not catch up.
    // Kind 2 was not requested and stays.
    m_store.Decay(TimeStamp(1320));
    ExpectValues({ { 0, 0, -110 }, { 2, 0, -100 } });

    // The page goes: the inputs keep falling until no value of theirs is at the floor or above.
    const int32_t none[13] = {};
    // The request changes, so it is due at once, and bit 0 leaves the new mask. The accumulated
    // mask keeps the bit, and that is what lets the inputs go on falling.
    ASSERT_TRUE(m_store.SelectMeters(none, 13, TimeStamp(1330), mask));
    EXPECT_EQ(mask & 1u, 0u);
    uint32_t now = 1340;
    // Decay drops the accumulated bit when both peak and hold are below the floor. The hold starts
    // later, so it decides when this loop ends; the limit of 10000 keeps a failure from looping
    // on.
    for (; now < 10000 && (m_store.GetAccumulatedMask() & 1u); now += 20)
        m_store.Decay(TimeStamp(now));
    EXPECT_EQ(m_store.GetAccumulatedMask() & 1u, 0u);
    EXPECT_LT(m_store.GetValue(0, 0), FrameMeterStore::DECAY_FLOOR);
    EXPECT_LT(m_store.GetValue(0, 16), FrameMeterStore::DECAY_FLOOR);

    // A new value of an unrequested kind no longer falls.
    Store(0, { { 1, -50 } }, now);
    m_store.Decay(TimeStamp(now + 1000));
    // Kind 0 is neither requested nor falling by now, so a full second later the new value still
    // stands.
    EXPECT_EQ(m_store.GetValue(0, 1), -50);
}

// A lit indicator starts at 2000 and first falls at 1220. Twenty steps of 100 bring it to 0 at
// 1980. A sticky clip stops at 1000, reached after ten steps at 1580, and stays there. The clip
// entry, kind 12 and kind 14 fall together.
TEST_F(FrameMeterStoreTest, IndicatorsFallBy100Every40MsAndStickyClipsStopHalfway)
{
    const struct { const char* name; bool sticky; std::vector<std::pair<uint32_t, int32_t>> steps; } cases[] = {
        { "plain", false, { { 1200, 2000 }, { 1220, 1900 }, { 1240, 1900 }, { 1260, 1800 }, { 1980, 0 }, { 2100, 0 } } },
        { "sticky", true, { { 1220, 1900 }, { 1580, 1000 }, { 1620, 1000 }, { 5000, 1000 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameMeterStore store;
        store.SetStickyClip(c.sticky);
        const std::vector<uint8_t> m = Message(1, { { 3, 0, true } });
        store.Store(m.data(), m.size(), TimeStamp(1000));
        // Runs on through the rows of a case, so Decay is called every 20 ms and no step is left
        // out.
        uint32_t now = 1000;
        for (const auto& [until, value] : c.steps) {
            for (; now <= until; now += 20)
                store.Decay(TimeStamp(now));
            SCOPED_TRACE(until);
            EXPECT_EQ(store.GetValue(10, 3), value);
            EXPECT_EQ(store.GetValue(12, 0), value);
            EXPECT_EQ(store.GetValue(14, 0), value);
        }
    }
}

// Kind 9 at index 0 lights entry 3 of kind 11, the output clip lights kinds 10, 12 and 14, and
// Pulse adds the error. The levels and the algorithm value 12 must come through the reset
// unchanged.
TEST_F(FrameMeterStoreTest, ResetHoldsClearsEveryLitIndicatorAndNothingElse)
{
    m_store.SetStickyClip(true);
    Store(1, { { 0, -40, true } }, 1000);
    Store(9, { { 0, 12 } }, 1000);
    m_store.Pulse(FrameMeterStore::KIND_ERROR, TimeStamp(1000));
    const uint32_t clipCount = m_store.GetChangeCount(10, 0);
    const uint32_t levelCount = m_store.GetChangeCount(1, 0);
    // Entry 1 was not lit, so its count must stay as it is: clearing counts as a change just where
    // something was lit.
    const uint32_t idleCount = m_store.GetChangeCount(10, 1);
    // Clears the flag raised by the messages, so that the later check sees the reset alone.
    m_store.TakeRefresh();

    m_store.ResetHolds();
    ExpectValues({ { 10, 0, 0 }, { 11, 3, 0 }, { 12, 0, 0 }, { 13, 0, 0 }, { 14, 0, 0 }, { 15, 0, 0 },
                   { 1, 0, -40 }, { 1, 16, -40 }, { 9, 0, 12 } });
    EXPECT_EQ(m_store.GetChangeCount(10, 0), clipCount + 1);
    EXPECT_EQ(m_store.GetChangeCount(10, 1), idleCount);
    EXPECT_EQ(m_store.GetChangeCount(1, 0), levelCount);
    EXPECT_TRUE(m_store.TakeRefresh());
    // With nothing lit any more, a second reset asks for no refresh.
    m_store.ResetHolds();
    EXPECT_FALSE(m_store.TakeRefresh());
}

// A condition is laid over the indicator when it is read: kinds 12 and 14 show 2000 during a
// warning, and 13 and 15 during an error, although the stored values have fallen to 0.
TEST_F(FrameMeterStoreTest, StatusConditionsReadFullWhateverTheIndicatorsHold)
{
    const struct { const char* name; bool warning, error; int32_t w12, e13, w14, e15; } cases[] = {
        { "none",    false, false, 0,    0,    0,    0 },
        { "warning", true,  false, 2000, 0,    2000, 0 },
        { "error",   false, true,  0,    2000, 0,    2000 },
        { "both",    true,  true,  2000, 2000, 2000, 2000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameMeterStore store;
        store.Pulse(FrameMeterStore::KIND_ERROR, TimeStamp(1000));   // lit, then fallen to 0
        // Runs well past the 1980 at which a full indicator reaches 0, so a 2000 read below can
        // come from the condition alone.
        for (uint32_t now = 1000; now < 4000; now += 20)
            store.Decay(TimeStamp(now));
        store.SetWarningCondition(c.warning);
        store.SetErrorCondition(c.error);
        EXPECT_EQ(store.GetValue(12, 0), c.w12);
        EXPECT_EQ(store.GetValue(13, 0), c.e13);
        EXPECT_EQ(store.GetValue(14, 0), c.w14);
        EXPECT_EQ(store.GetValue(15, 0), c.e15);
        EXPECT_EQ(store.GetValue(10, 0), 0);
    }
}

// StoreValue takes a full integer, so it can be given values that 13 bits cannot carry. Algorithm
// kinds are held to -4096 to 4095, and indicators to 0 to 2000.
TEST_F(FrameMeterStoreTest, StoredValuesAreClampedToTheirKindsRange)
{
    const struct { int32_t kind, index, value, expected; } cases[] = {
        { 0, 0, 100000, 72 }, { 2, 0, 100000, 2000 }, { 6, 0, 100000, 4095 }, { 6, 1, -100000, -4096 },
        { 10, 0, 100000, 2000 }, { 11, 0, -5, 0 }, { 14, 0, 2500, 2000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        FrameMeterStore store;
        store.StoreValue(c.kind, c.index, c.value, TimeStamp(1000));
        EXPECT_EQ(store.GetValue(c.kind, c.index), c.expected);
    }
}

TEST_F(FrameMeterStoreTest, UnknownEntriesReadZeroAndFail)
{
    // These are the first entries past the end of several kinds, negative entries, and kinds on
    // either side of 0 to 15.
    const struct { int32_t kind, entry; } cases[] = {
        { 0, 32 }, { 5, -1 }, { 6, 128 }, { 9, -1 }, { 10, 16 }, { 11, 4 }, { 12, 1 }, { 15, 1 }, { 16, 0 }, { -1, 0 },
    };
    // Both conditions are on so that entry 1 of kinds 12 and 15 would read 2000 if the condition
    // were applied before the entry is checked.
    m_store.SetWarningCondition(true);
    m_store.SetErrorCondition(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " entry " << c.entry);
        // 77 is a marker: a failed PeekValue must leave the caller's variable alone.
        int32_t value = 77;
        EXPECT_FALSE(m_store.PeekValue(c.kind, c.entry, value));
        EXPECT_EQ(value, 77);
        EXPECT_EQ(m_store.GetValue(c.kind, c.entry), 0);
        EXPECT_EQ(m_store.GetChangeCount(c.kind, c.entry), 0u);
    }
    m_store.StoreValue(11, 4, 2000, TimeStamp(1000));   // no neighbour takes it
    // Kind 12 reads 2000 here through the condition. Switching that off below shows the stored
    // value, which the refused write has not touched.
    ExpectValues({ { 11, 3, 0 }, { 12, 0, 2000 }, { 14, 0, 2000 } });
    m_store.SetWarningCondition(false);
    ExpectValues({ { 12, 0, 0 }, { 14, 0, 0 } });
}

// The signal time is the reading's time plus 200 ms, so 1000 gives 1200. A reading of -480 does
// not count as signal and -479 does. Only peaks of kinds 0 and 1 have such a time; an engine kind
// or a hold entry makes the call fail.
TEST_F(FrameMeterStoreTest, SignalTimeFollowsInputsAndOutputsFromMinus479)
{
    TimeStamp time;
    Store(0, { { 4, -480 } }, 1000);
    ASSERT_TRUE(m_store.GetSignalTime(0, 4, time));
    EXPECT_EQ(time.Value(), 0u);
    Store(0, { { 4, -479 } }, 1000);
    ASSERT_TRUE(m_store.GetSignalTime(0, 4, time));
    EXPECT_EQ(time.Value(), 1200u);
    Store(1, { { 4, 500 } }, 2000);   // above the cap: still signal
    ASSERT_TRUE(m_store.GetSignalTime(1, 4, time));
    EXPECT_EQ(time.Value(), 2200u);
    EXPECT_FALSE(m_store.GetSignalTime(2, 4, time));
    EXPECT_FALSE(m_store.GetSignalTime(0, 16, time));
}

// The tick counter runs over between the reading and its fall. 0x10 is 72 ms after 0xFFFFFFC8 but
// is the smaller number, so a plain comparison would take it for earlier and the level would not
// fall.
TEST_F(FrameMeterStoreTest, FallTimesSurviveTheTickWrap)
{
    RequestAllLevels(0xFFFFFF00u);
    Store(2, { { 0, -100 } }, 0xFFFFFF00u);   // falls from 0xFFFFFFC8
    m_store.Decay(TimeStamp(0xFFFFFFC8u));
    EXPECT_EQ(m_store.GetValue(2, 0), -100);
    m_store.Decay(TimeStamp(0x00000010u));
    EXPECT_EQ(m_store.GetValue(2, 0), -110);
}

// Counter 3 + k above zero sets bit k. Bits 10 to 14 start out set: in these rows bit 10 clears
// when counters 3 and 4 are both other than zero, and bit 11 + k when counter 9 + k is. A negative
// counter therefore requests nothing but can still clear an upper bit. A list that is too short
// reads as zeros.
TEST(FrameMeterRequest, MaskFromThePollCounters)
{
    const struct { const char* name; std::vector<int32_t> polls; uint32_t mask, word; } cases[] = {
        { "nothing polled", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0x7C00, 0x03C2 },
        { "inputs only", { 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0x7C01, 0x03C3 },
        { "inputs and outputs", { 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0 }, 0x7803, 0x03C3 },
        { "engine 3 page", { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0 }, 0x7C10, 0x03D2 },
        { "engine 2 editor", { 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0 }, 0x688B, 0x03CB },
        { "everything", { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 0x03FF, 0x03FF },
        { "short counter list", { 0, 0, 0, 1 }, 0x7C01, 0x03C3 },
        { "negative counters", { 0, 0, 0, -1, 1, 0, 0, 0, 0, -1, 0, 0, 0 }, 0x7002, 0x0382 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t mask = FrameMeterStore::MakeRequestMask(c.polls.data(), c.polls.size());
        EXPECT_EQ(mask, c.mask);
        // The service word keeps the low ten bits and folds the rest into them: bit 10 onto bit 1,
        // and bits 11 to 14 onto 6 to 9. For 0x688B that is 0x8B joined with 0x340, giving 0x03CB.
        EXPECT_EQ(FrameMeterStore::MakeServiceWord(mask), c.word);
    }
}

TEST(FrameMeterRequest, SentOnChangeAndRepeatedEvery800Ms)
{
    const int32_t inputs[13] = { 0, 0, 0, 1 };
    const int32_t outputs[13] = { 0, 0, 0, 0, 1 };
    // The first time lies 512 ms before the tick counter wraps, so 0x11F is 799 ms later and 0x120
    // is 800. A changed mask goes out 1 ms after the last request, without waiting for the
    // interval.
    const struct { const char* name; const int32_t* polls; uint32_t now; bool send; uint32_t mask; } steps[] = {
        { "first",           inputs,  0xFFFFFE00u, true,  0x7C01 },
        { "unchanged",       inputs,  0xFFFFFF00u, false, 0 },
        { "799 ms",          inputs,  0x0000011Fu, false, 0 },
        { "800 ms, wrapped", inputs,  0x00000120u, true,  0x7C01 },
        { "changed at once", outputs, 0x00000121u, true,  0x7C02 },
    };
    FrameMeterStore store;
    // Sets the start time to that of the first row, which must still send although no time has
    // passed.
    store.ResetRequest(TimeStamp(0xFFFFFE00u));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        uint32_t mask = 0;
        EXPECT_EQ(store.SelectMeters(s.polls, 13, TimeStamp(s.now), mask), s.send);
        if (s.send) {
            EXPECT_EQ(mask, s.mask);
            EXPECT_EQ(store.GetLastMask(), s.mask);
            EXPECT_EQ(store.GetServiceWord(), FrameMeterStore::MakeServiceWord(s.mask));
        }
    }
    // The two sent masks joined. No Decay ran in between that could have dropped the bits of the
    // first one.
    EXPECT_EQ(store.GetAccumulatedMask(), 0x7C03u);
    store.ResetRequest(TimeStamp(0x200));
    EXPECT_EQ(store.GetAccumulatedMask(), 0u);
    EXPECT_EQ(store.GetLastMask(), 0u);
    EXPECT_EQ(store.GetServiceWord(), 0u);
}

}  // namespace

}  // namespace FrameMeterStoreTestLocal
