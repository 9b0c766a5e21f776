#include "comm/sync/ParamMirror.h"

#include "tests/comm/sync/ParamAddressPrint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamMirrorTestLocal {

namespace {

using Changes = std::vector<ParamAddress>;

// Three groups of different sizes in two preset types, added out of order.
class ParamMirrorTest : public ::testing::Test {
protected:
    ParamMirrorTest()
    {
        EXPECT_TRUE(mirror.AddGroup(4, 0, 4));
        EXPECT_TRUE(mirror.AddGroup(3, 2, 8));
        EXPECT_TRUE(mirror.AddGroup(3, 1, 300));
    }
    Changes Take()
    {
        Changes out;
        mirror.TakeChanges(out);
        return out;
    }

    ParamMirror mirror;
};

TEST_F(ParamMirrorTest, UnknownGroupsAndIdsAreIgnored)
{
    const struct { const char* name; uint8_t type, group; int32_t id; } cases[] = {
        { "no such group", 3, 3, 0 },
        { "no such type", 9, 1, 0 },
        { "the group's key with type and group swapped", 1, 3, 0 },
        { "negative id", 3, 1, -1 },
        { "one past the last id", 3, 1, 300 },
        { "past a small group's end", 4, 0, 4 },
        { "lowest id", 3, 1, INT32_MIN },
        { "highest id", 3, 1, INT32_MAX },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A group the mirror holds is the one a store found last.
        ASSERT_TRUE(mirror.Set(3, 1, 5, 1));
        Take();
        EXPECT_FALSE(mirror.Has(c.type, c.group, c.id));
        EXPECT_FALSE(mirror.Set(c.type, c.group, c.id, 5));
        EXPECT_FALSE(mirror.Mark(c.type, c.group, c.id));
        EXPECT_EQ(mirror.Get(c.type, c.group, c.id), 0);
        int32_t value = 77;
        EXPECT_FALSE(mirror.Peek(c.type, c.group, c.id, value));
        EXPECT_EQ(value, 77);   // untouched
        EXPECT_TRUE(Take().empty());
    }
    // The neighbours of the refused ids are there.
    EXPECT_TRUE(mirror.Has(3, 1, 299));
    EXPECT_TRUE(mirror.Has(4, 0, 3));
    EXPECT_TRUE(mirror.Has(3, 2, 0));
}

TEST(ParamMirror, AddGroupRefusesRepeatsAndCountsOutOfBounds)
{
    ParamMirror mirror;
    const struct { const char* name; uint8_t group; int32_t count; bool added; } cases[] = {
        { "no ids", 0, 0, false },
        { "negative count", 1, -5, false },
        { "past the bound", 2, ParamMirror::MAX_GROUP_IDS + 1, false },
        { "at the bound", 3, ParamMirror::MAX_GROUP_IDS, true },
        { "one id", 4, 1, true },
        { "the same group again", 4, 50, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mirror.AddGroup(7, c.group, c.count), c.added);
    }
    EXPECT_TRUE(mirror.Has(7, 3, ParamMirror::MAX_GROUP_IDS - 1));
    EXPECT_FALSE(mirror.Has(7, 3, ParamMirror::MAX_GROUP_IDS));
    EXPECT_TRUE(mirror.Has(7, 4, 0));
    EXPECT_FALSE(mirror.Has(7, 4, 1));   // the repeat changed nothing
    EXPECT_FALSE(mirror.Has(7, 0, 0));
}

TEST_F(ParamMirrorTest, EveryStoreMarksAlsoTheValueAlreadyThere)
{
    EXPECT_TRUE(mirror.Set(3, 1, 10, -20));
    EXPECT_EQ(Take(), (Changes{ { 3, 1, 10 } }));
    EXPECT_TRUE(mirror.Set(3, 1, 10, -20));
    EXPECT_EQ(Take(), (Changes{ { 3, 1, 10 } }));
    EXPECT_EQ(mirror.Get(3, 1, 10), -20);
    int32_t value = 0;
    EXPECT_TRUE(mirror.Peek(3, 1, 10, value));
    EXPECT_EQ(value, -20);
    EXPECT_EQ(mirror.Get(3, 1, 11), 0);   // a group starts at 0
}

TEST_F(ParamMirrorTest, TakeListsByGroupThenAscendingIdAndClears)
{
    const struct { uint8_t type, group; int32_t id; } marks[] = {
        { 4, 0, 3 }, { 3, 1, 299 }, { 3, 1, 8 }, { 3, 2, 7 }, { 3, 1, 0 }, { 3, 1, 8 }, { 3, 1, 9 }, { 4, 0, 0 },
    };
    for (const auto& m : marks)
        EXPECT_TRUE(mirror.Mark(m.type, m.group, m.id));
    EXPECT_EQ(Take(), (Changes{ { 3, 1, 0 }, { 3, 1, 8 }, { 3, 1, 9 }, { 3, 1, 299 }, { 3, 2, 7 }, { 4, 0, 0 }, { 4, 0, 3 } }));
    EXPECT_TRUE(Take().empty());

    // The marks are cleared, not only the lists: the same ids are listed again when marked again.
    mirror.Mark(3, 1, 9);
    mirror.Set(4, 0, 3, 1);
    EXPECT_EQ(Take(), (Changes{ { 3, 1, 9 }, { 4, 0, 3 } }));

    // Many marks in one group, in no order: listed ascending all the same, and cleared.
    std::set<int32_t> ids;
    for (int32_t n = 0; n < 120; ++n) {
        mirror.Mark(3, 1, (n * 7) % 300);
        ids.insert((n * 7) % 300);
    }
    Changes many;
    for (int32_t id : ids)
        many.push_back({ 3, 1, id });
    EXPECT_EQ(Take(), many);
    mirror.Mark(3, 1, 7);
    EXPECT_EQ(Take(), (Changes{ { 3, 1, 7 } }));

    // What was in `out` before does not stay.
    Changes out{ { 9, 9, 9 } };
    mirror.Mark(3, 2, 1);
    mirror.TakeChanges(out);
    EXPECT_EQ(out, (Changes{ { 3, 2, 1 } }));
}

// A group as large as allowed keeps its marks in many words: the take finds those far apart, at the
// edges of a word and at the last id, in ascending order, and clears them.
TEST(ParamMirror, MarksFarApartInTheLargestGroupComeOutAscending)
{
    ParamMirror mirror;
    ASSERT_TRUE(mirror.AddGroup(2, 0, ParamMirror::MAX_GROUP_IDS));
    const int32_t last = ParamMirror::MAX_GROUP_IDS - 1;
    const int32_t ids[] = {last, 4096, 63, 64, 0, 4095, 40000, 4097};
    for (int32_t id : ids)
        EXPECT_TRUE(mirror.Mark(2, 0, id));
    EXPECT_FALSE(mirror.Mark(2, 0, ParamMirror::MAX_GROUP_IDS));
    std::vector<ParamAddress> out;
    mirror.TakeChanges(out);
    std::vector<ParamAddress> expected;
    for (int32_t id : {0, 63, 64, 4095, 4096, 4097, 40000, last})
        expected.push_back(ParamAddress{2, 0, id});
    EXPECT_EQ(out, expected);
    mirror.TakeChanges(out);
    EXPECT_TRUE(out.empty());
}

TEST(ParamMirror, ManyGroupsComeOutInOrderAlsoWhenOneIsAddedAfterTheMarks)
{
    ParamMirror mirror;
    for (int g = 129; g >= 0; --g)
        ASSERT_TRUE(mirror.AddGroup(1, static_cast<uint8_t>(g), 2));
    for (const ParamAddress& a : Changes{ { 1, 129, 1 }, { 1, 64, 0 }, { 1, 63, 1 }, { 1, 0, 0 } })
        mirror.Mark(a.type, a.group, a.id);
    ASSERT_TRUE(mirror.AddGroup(0, 5, 2));   // every group's place moves one up
    mirror.Mark(0, 5, 1);
    mirror.Mark(1, 63, 0);
    Changes out;
    mirror.TakeChanges(out);
    EXPECT_EQ(out, (Changes{ { 0, 5, 1 }, { 1, 0, 0 }, { 1, 63, 0 }, { 1, 63, 1 }, { 1, 64, 0 }, { 1, 129, 1 } }));
    mirror.TakeChanges(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(ParamMirrorTest, StoringASourceMarksItsDependantsAcrossGroups)
{
    EXPECT_TRUE(mirror.AddDependant({ 3, 1, 2 }, { 3, 2, 5 }));
    EXPECT_TRUE(mirror.AddDependant({ 3, 1, 2 }, { 4, 0, 0 }));
    EXPECT_TRUE(mirror.AddDependant({ 3, 1, 2 }, { 3, 1, 200 }));
    EXPECT_TRUE(mirror.AddDependant({ 3, 2, 1 }, { 3, 1, 2 }));
    EXPECT_TRUE(mirror.AddDependant({ 3, 1, 7 }, { 3, 1, 6 }));
    const struct { const char* name; ParamAddress source; ParamAddress dependant; } refused[] = {
        { "unknown source group", { 5, 5, 0 }, { 3, 1, 0 } },
        { "unknown dependant group", { 3, 1, 0 }, { 5, 5, 0 } },
        { "source id outside", { 3, 2, 8 }, { 3, 1, 0 } },
        { "dependant id outside", { 3, 1, 0 }, { 4, 0, -1 } },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(mirror.AddDependant(r.source, r.dependant));
    }

    const struct { const char* name; ParamAddress stored; bool mark; Changes marked; } cases[] = {
        { "a source with three dependants", { 3, 1, 2 }, false, { { 3, 1, 2 }, { 3, 1, 200 }, { 3, 2, 5 }, { 4, 0, 0 } } },
        { "a dependant that is a source too: one level only", { 3, 2, 1 }, false, { { 3, 1, 2 }, { 3, 2, 1 } } },
        { "a dependant below its source", { 3, 1, 7 }, false, { { 3, 1, 6 }, { 3, 1, 7 } } },
        { "no dependants", { 3, 1, 3 }, false, { { 3, 1, 3 } } },
        { "Mark leaves the dependants alone", { 3, 1, 2 }, true, { { 3, 1, 2 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mark)
            mirror.Mark(c.stored.type, c.stored.group, c.stored.id);
        else
            mirror.Set(c.stored.type, c.stored.group, c.stored.id, 42);
        EXPECT_EQ(Take(), c.marked);
    }
    EXPECT_EQ(mirror.Get(3, 2, 5), 0);   // a dependant is marked, not stored
}

TEST(ParamMirrorConcurrency, ValuesReadWithoutTheLockWhileTheTaskStores)
{
    ParamMirror mirror;
    mirror.AddGroup(0, 0, 64);
    std::mutex taskMutex;
    std::atomic<bool> done{ false };
    std::thread task([&] {
        for (int32_t round = 1; round <= 2000; ++round) {
            std::lock_guard<std::mutex> hold(taskMutex);
            for (int32_t id = 0; id < 64; ++id)
                mirror.Set(0, 0, id, round * 65536 + round);
            Changes out;
            mirror.TakeChanges(out);
        }
        done = true;
    });
    int bad = 0;
    while (!done) {
        for (int32_t id = 0; id < 64; ++id) {
            const int32_t v = mirror.Get(0, 0, id);
            bad += (v >> 16) != (v & 0xFFFF);   // both halves from the same store
        }
    }
    task.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(mirror.Get(0, 0, 63), 2000 * 65536 + 2000);
}

}  // namespace

// A unit with one word per id: groups 1, 3 and 9 of type 3 view group 0's values.
TEST(ParamMirror, SharedGroupsViewOneStoreAndKeepTheirOwnMarks)
{
    ParamMirror mirror;
    ASSERT_TRUE(mirror.AddGroup(3, 0, 456));
    for (uint8_t view : { 1, 3, 9 })
        ASSERT_TRUE(mirror.AddSharedGroup(3, view, 0));
    const struct { const char* name; uint8_t type, group, owner; } refused[] = {
        { "a group already there", 3, 1, 0 },
        { "an owner that is not there", 3, 5, 2 },
        { "an owner of another type", 4, 5, 0 },
        { "a view as owner", 3, 5, 1 },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(mirror.AddSharedGroup(c.type, c.group, c.owner));
    }

    EXPECT_TRUE(mirror.Set(3, 9, 320, 7));
    EXPECT_TRUE(mirror.Set(3, 1, 400, -5));
    for (uint8_t g : { 0, 1, 3, 9 }) {
        SCOPED_TRACE(int(g));
        EXPECT_EQ(mirror.Get(3, g, 320), 7);
        EXPECT_EQ(mirror.Get(3, g, 400), -5);
        EXPECT_TRUE(mirror.Has(3, g, 455));
        EXPECT_FALSE(mirror.Has(3, g, 456));
    }
    // Already there through another view: no store, no mark.
    EXPECT_FALSE(mirror.Update(3, 3, 400, -5));
    Changes out;
    mirror.TakeChanges(out);
    const Changes expected = { { 3, 1, 400 }, { 3, 9, 320 } };
    EXPECT_EQ(out, expected);
}

// At every share of the values changed, and with whole words of marks (a dump) beside scattered
// ones, a take lists exactly the ids stored, by group and ascending id; stores that switch between
// groups on every value (the last group found is remembered) mark the group they name, the highest
// type and group too.
TEST(ParamMirror, TakeListsExactlyWhatWasStoredAtEveryShareOfChanges)
{
    const struct {
        uint8_t type, group;
        int32_t ids;
    } groups[] = { { 3, 0, 1000 }, { 3, 1, 1000 }, { 255, 255, 130 } };
    const struct {
        const char* name;
        int32_t step;     // every step-th id of each group, from `offset`
        int32_t offset;
        std::vector<int32_t> extra;   // and these, with ids 128 to 191 (a whole word) when `word`
        bool word;
    } cases[] = {
        { "none", 0, 0, {}, false },
        { "one in a thousand", 1000, 7, {}, false },
        { "one in twenty", 20, 3, {}, false },
        { "every other", 2, 1, {}, false },
        { "all", 1, 0, {}, false },
        { "whole words and scattered ids", 0, 0, { 0, 1, 63, 64, 65, 100, 127, 129 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParamMirror mirror;
        for (const auto& g : groups)
            ASSERT_TRUE(mirror.AddGroup(g.type, g.group, g.ids));
        std::set<std::tuple<uint16_t, int32_t>> stored;   // (type << 8 | group, id)
        std::vector<ParamAddress> order;
        for (const auto& g : groups) {
            std::vector<int32_t> ids = c.extra;
            for (int32_t id = 128; c.word && id < g.ids && id < 192; ++id)
                ids.push_back(id);
            for (int32_t id = c.offset; c.step > 0 && id < g.ids; id += c.step)
                ids.push_back(id);
            for (int32_t id : ids) {
                order.push_back(ParamAddress{ g.type, g.group, id });
                stored.insert({ static_cast<uint16_t>(g.type << 8 | g.group), id });
            }
        }
        // Interleaved: each store names another group than the one before, in falling id order.
        std::vector<ParamAddress> interleaved;
        for (size_t i = 0; i < order.size(); ++i)
            interleaved.push_back(order[i % 2 ? order.size() - 1 - i / 2 : i / 2]);
        for (const ParamAddress& a : interleaved)
            ASSERT_TRUE(mirror.Set(a.type, a.group, a.id, a.id + 1));
        Changes expected;
        for (const auto& [key, id] : stored)
            expected.push_back(ParamAddress{ static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key & 0xFF), id });
        Changes out;
        mirror.TakeChanges(out);
        EXPECT_EQ(out, expected);
        for (const ParamAddress& a : expected)
            ASSERT_EQ(mirror.Get(a.type, a.group, a.id), a.id + 1);
        mirror.TakeChanges(out);
        EXPECT_TRUE(out.empty()) << "the marks were not cleared";
    }
}

}  // namespace ParamMirrorTestLocal
