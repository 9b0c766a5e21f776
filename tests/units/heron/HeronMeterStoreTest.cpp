// The Heron's meter store against the simulator's model of it (tests/sim/heron_meters.py): values,
// holds and change counts after a script of arrivals, blocks and ballistic passes.
#include "units/heron/HeronIdTables.h"

#include "tests/support/AvocetMeterModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HeronMeterStoreTestLocal {

namespace {

class HeronMeterStoreTest : public ::testing::Test {
protected:
    // Declared before the store, because members are built in this order and the store is handed
    // these words. A vector of atomics cannot be copied or grown, so its size is fixed here.
    std::vector<std::atomic<int32_t>> words = std::vector<std::atomic<int32_t>>(heron::STATUS_WORDS);
    AvocetMeterStore store{heron::kMeterLayout, words};
};

// A small deterministic generator, so a failing script can be rebuilt.
struct Lcg {
    uint32_t state;
    // The product wraps at 32 bits by design. The low eight bits are dropped because they repeat
    // soonest in such a generator; n must not be zero, and the result is 0 to n - 1.
    uint32_t Next(uint32_t n) { state = state * 1664525u + 1013904223u; return (state >> 8) % n; }
};

TEST_F(HeronMeterStoreTest, FollowsThePythonModel)
{
    // The three arrays run in parallel under k: the kind, its number of levels and the id of its
    // module's first word.
    const int kinds[] = {2, 3, 4, 5, 6};
    const int levels[] = {42, 16, 16, 8, 8};
    const int32_t firsts[] = {2100, 2956, 3308, 2144, 2550};
    Lcg rng{20261215};
    std::ostringstream script;
    std::vector<std::pair<int, int>> shown;
    script << "reset\n";
    uint32_t now = 1000;
    for (int round = 0; round < 400; ++round) {
        const int k = static_cast<int>(rng.Next(5));
        const int what = static_cast<int>(rng.Next(10));
        if (what < 4) {
            // Indexes run up to six past the last level, and values from -720 to 39, so the script
            // also reaches past the levels, below the -600 floor and above the cap of 30.
            const int index = 1 + static_cast<int>(rng.Next(static_cast<uint32_t>(levels[k]) + 6));
            const int32_t value = static_cast<int32_t>(rng.Next(760)) - 720;
            script << "set " << kinds[k] << " " << index << " " << value << " " << now + 200 << "\n";
            store.Set(kinds[k], index, value, now + 200);
        } else if (what < 6) {
            const int first = static_cast<int>(rng.Next(4));
            std::vector<uint32_t> values;
            script << "block " << firsts[k] + first << " " << now + 200;
            // The bound is drawn anew before each pass, giving 1 to 12 values. These draws are
            // part of the sequence, so moving them out of the condition would change the rest of
            // the script.
            for (int i = 0; i < 1 + static_cast<int>(rng.Next(12)); ++i) {
                // A block from the module's first word leads with 0, 1 or 2, which tries the
                // router's valid flag both clear and set.
                const int32_t v = i == 0 && first == 0 ? static_cast<int32_t>(rng.Next(3)) : static_cast<int32_t>(rng.Next(700)) - 650;
                values.push_back(static_cast<uint32_t>(v));
                script << " " << v;
            }
            script << "\n";
            int kind = -1;
            int32_t valid = 0;
            store.StoreBlock(firsts[k] + first, values, now + 200, kind, valid);
        } else {
            // Time moves on by 20 to 319, so an arrival stamped now + 200 may still lie ahead of
            // the next step.
            now += 20 + rng.Next(300);
            script << "step " << now << "\n";
            store.Step(now);
        }
    }
    for (int k = 0; k < 5; ++k)
        for (int index = 1; index <= levels[k] + (kinds[k] == 2 ? 1 : 8); ++index) {
            script << "show " << kinds[k] << " " << index << "\n";
            shown.emplace_back(kinds[k], index);
        }

    std::vector<avocetmodel::MeterRow> rows;
    // A fatal failure inside the helper would only leave the helper, so this macro ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(avocetmodel::RunMeterModel("heron_meters.py", script.str(), rows));
    // Without this check, missing rows would let the loop below pass unnoticed.
    ASSERT_EQ(rows.size(), shown.size());
    for (const avocetmodel::MeterRow& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(store.Get(r.kind, r.index), r.value);
        EXPECT_EQ(store.GetHold(r.kind, r.index), r.hold);
        EXPECT_EQ(store.GetCount(r.kind, r.index), r.count);
    }
}

TEST_F(HeronMeterStoreTest, LevelsFallAndHoldsFollow)
{
    // 0 dB arriving at 1000 (passed with 1200): falls from 1200 by 4 tenths, faster as it gets lower.
    store.Set(2, 1, 0, 1200);
    EXPECT_EQ(store.Get(2, 1), 0);
    store.Step(1199);
    EXPECT_EQ(store.Get(2, 1), 0);
    store.Step(1200);
    EXPECT_EQ(store.Get(2, 1), -4);
    store.Step(1240);
    EXPECT_EQ(store.Get(2, 1), -8);
    EXPECT_EQ(store.GetHold(2, 1), 0);
    // The hold reads one module size higher (the router module has 44 words).
    EXPECT_EQ(store.Get(2, 45), 0);
    // -100 / 16 is -6 in C++: -100 falls to -110.
    store.Set(5, 2, -100, 2000);
    // The fall is 4 plus the 6 from the division, so 10 tenths in one pass.
    store.Step(2000);
    EXPECT_EQ(store.Get(5, 2), -110);
    // The offset 406 is this kind's module size, 2550 - 2144, so Get answers the hold, which
    // stayed at the arrived level.
    EXPECT_EQ(store.Get(5, 406 + 2), -100);
    // At or below -60.0 dB nothing moves.
    store.Set(3, 4, -650, 3000);
    // The count is compared as well, since an equal level alone would not show that no change was
    // counted.
    const uint32_t before = store.GetCount(3, 4);
    store.Step(9000);
    EXPECT_EQ(store.Get(3, 4), -650);
    EXPECT_EQ(store.GetCount(3, 4), before);
    // Above 3.0 dB a level is held there.
    store.Set(6, 1, 90, 4000);
    EXPECT_EQ(store.Get(6, 1), 30);
}

TEST_F(HeronMeterStoreTest, BlocksGoToTheirKindOrAreRefused)
{
    // A block's index is its id less the module's first id: 3008 - 2956 = 52. Six values from 2140
    // reach 2145, past the router's last word at 2143. The kind given for an unhandled block is
    // not compared.
    const struct { const char* name; int32_t first; std::vector<uint32_t> values; AvocetMeterStore::BlockResult result; int kind; } cases[] = {
        { "router with its valid flag", 2100, {1, 5, 6}, AvocetMeterStore::BLOCK_STORED, 2 },
        { "router flagged invalid", 2100, {0, 5, 6}, AvocetMeterStore::BLOCK_INVALID, 2 },
        { "processing words without a flag", 3008, {7, 8}, AvocetMeterStore::BLOCK_STORED, 3 },
        { "across two modules", 2140, {1, 2, 3, 4, 5, 6}, AvocetMeterStore::BLOCK_UNHANDLED, 2 },
        { "the further status module", 3700, {1}, AvocetMeterStore::BLOCK_UNHANDLED, -1 },
        { "empty", 2100, {}, AvocetMeterStore::BLOCK_UNHANDLED, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int kind = -9;
        int32_t valid = -9;
        EXPECT_EQ(store.StoreBlock(c.first, c.values, 100, kind, valid), c.result);
        if (c.result != AvocetMeterStore::BLOCK_UNHANDLED)
            EXPECT_EQ(kind, c.kind);
        if (c.result == AvocetMeterStore::BLOCK_INVALID)
            EXPECT_EQ(valid, 0);
    }
    // The store is not reset between cases, so these values also show that the later refused
    // blocks left the stored ones alone.
    EXPECT_EQ(store.Get(2, 1), 5);
    EXPECT_EQ(store.Get(3, 52), 7);
    // A new reading starts the store again.
    store.Reset();
    // Starting values depend on the index as well as the kind: in kind 5, index 12 starts at 0 and
    // index 13 at -1200.
    EXPECT_EQ(store.Get(2, 1), -1000);
    EXPECT_EQ(store.Get(5, 12), 0);
    EXPECT_EQ(store.Get(5, 13), -1200);
    EXPECT_EQ(store.Get(6, 46), -10000);
}

}  // namespace

}  // namespace HeronMeterStoreTestLocal
