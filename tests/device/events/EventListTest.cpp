/*
 * Drives a list of recall events through its read and write keys and checks order, ids and the
 * change counter. The fixture gives a test its own empty list, with helpers that fill it through a
 * write key and read it back as text. Keys arrive as raw pointers and go into a unique_ptr, so a
 * key's hold on the list ends with its scope. The change counter supplies the id of an inserted
 * event and stays put when an operation finds nothing to do.
 */
#include "device/events/EventList.h"

#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace EventListTestLocal {

namespace {

RecallEvent Recall(Timecode time, uint16_t number)
{
    RecallEvent e;
    e.m_time = time;
    e.m_number = number;
    return e;
}

Timecode Sec(int seconds, int frames = 0) { return Timecode::Make(0, 0, seconds, frames); }

// A list filled with recalls at the given seconds, preset number = position in `seconds`.
class EventListTest : public ::testing::Test {
protected:
    void Fill(const std::vector<int>& seconds)
    {
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        for (size_t i = 0; i < seconds.size(); ++i)
            key->InsertSorted(Recall(Sec(seconds[i]), static_cast<uint16_t>(i)));
    }
    // "number@seconds" for every event in list order.
    std::string Dump()
    {
        std::unique_ptr<EventRKey> key(m_list.GetEventRKey());
        std::string text;
        for (int i = 0; i < key->GetCount(); ++i) {
            const RecallEvent e = key->GetEvent(i);
            if (!text.empty())
                text += ' ';
            text += std::to_string(e.m_number);
            text += '@';
            text += std::to_string(e.m_time.Seconds());
            if (e.m_time.Frames()) {
                text += '.';
                text += std::to_string(e.m_time.Frames());
            }
        }
        return text;
    }
    // Ids depend on the counter at insertion, so tests look them up by position instead of
    // assuming numbers.
    int32_t IdAt(int i)
    {
        std::unique_ptr<EventRKey> key(m_list.GetEventRKey());
        return key->GetEvent(i).m_id;
    }

    EventList m_list;
};

TEST_F(EventListTest, InsertSortedKeepsInsertionOrderForEqualTimes)
{
    Fill({5, 3, 5, 1, 5});
    EXPECT_EQ(Dump(), "3@1 1@3 0@5 2@5 4@5");
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    // The new event goes behind those with the same time: one at 1 s, one at 3 s and three at 5 s
    // stand before it, which gives index 5.
    EXPECT_EQ(key->InsertSorted(Recall(Sec(5), 9)), 5);
    EXPECT_EQ(key->InsertSorted(Recall(Sec(0), 8)), 0);
    EXPECT_EQ(key->GetTime(0), Sec(0));
    EXPECT_EQ(key->GetTime(99), Timecode());
}

TEST_F(EventListTest, IdsAreTheChangeCounterAtInsertion)
{
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    const int32_t before = m_list.GetChangeCounter();
    key->InsertSorted(Recall(Sec(2), 0));
    key->InsertSorted(Recall(Sec(1), 1));
    // The event at 2 s went in first and took the id before, then moved to position 1 when the
    // event at 1 s was put ahead of it.
    EXPECT_EQ(key->GetEvent(1).m_id, before);
    EXPECT_EQ(key->GetEvent(0).m_id, before + 1);
    EXPECT_EQ(m_list.GetChangeCounter(), before + 2);
    key->InsertAt(99, Recall(Sec(9), 2));   // past the end appends
    EXPECT_EQ(key->GetEvent(2).m_number, 2);
}

TEST_F(EventListTest, RemoveReplaceAndClear)
{
    Fill({1, 2, 3});
    const int32_t middle = IdAt(1);
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    int32_t counter = m_list.GetChangeCounter();

    key->RemoveAt(3);    // past the end: nothing
    key->RemoveAt(-1);
    key->RemoveById(12345);
    RecallEvent ghost = Recall(Sec(7), 7);
    ghost.m_id = 12345;
    key->ReplaceById(ghost);
    // The four calls above found no target and leave the counter alone, so a reader can take a
    // changed counter as a changed list.
    EXPECT_EQ(m_list.GetChangeCounter(), counter);
    EXPECT_EQ(key->GetCount(), 3);

    RecallEvent changed = key->GetEvent(1);
    changed.m_number = 42;
    changed.m_marker = RecallEvent::MARKER_PARAM;
    changed.m_value = -6;
    key->ReplaceById(changed);
    EXPECT_EQ(key->GetEvent(1), changed);
    EXPECT_EQ(m_list.GetChangeCounter(), ++counter);

    key->RemoveById(middle);
    EXPECT_EQ(key->GetCount(), 2);
    EXPECT_EQ(key->FindById(middle), -1);
    key->RemoveAt(0);
    EXPECT_EQ(key->GetEvent(0).m_number, 2);
    counter += 2;
    EXPECT_EQ(m_list.GetChangeCounter(), counter);

    key->ClearEvents();
    EXPECT_EQ(m_list.GetChangeCounter(), ++counter);
    key->ClearEvents();   // an empty list stays as it is
    EXPECT_EQ(m_list.GetChangeCounter(), counter);
}

TEST_F(EventListTest, ShiftEvents)
{
    struct Case {
        const char* name;
        std::vector<int> seconds;   // the list, preset number = position
        int shifted;                // position of the event named by id
        int offsetSeconds;
        int direction;
        std::string after;
        int index;                  // where the named event ends up
    };
    // A shift takes the named event and those behind it along, while the ones ahead keep their
    // times; then the order is restored. With 4, 5 and 6 s, moving the second earlier by 3 s gives
    // 2 and 3 s, both now ahead of the untouched 4 s. Direction 0 also moves earlier, as the last
    // case shows.
    const Case cases[] = {
        {"later moves the tail", {1, 2, 3, 4}, 1, 10, 1, "0@1 1@12 2@13 3@14", 1},
        {"earlier within the gap", {1, 5, 6}, 1, 2, -1, "0@1 1@3 2@4", 1},
        {"earlier past the predecessor", {4, 5, 6}, 1, 3, -1, "1@2 2@3 0@4", 0},
        {"earlier past everything", {4, 5, 8}, 1, 5, -1, "1@0 2@3 0@4", 0},
        {"first event has no predecessor", {4, 5}, 0, 2, 0, "0@2 1@3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The cases share one list, so it is emptied first, in a block of its own that gives
            // up the write key before Fill takes another.
            std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
            key->ClearEvents();
        }
        Fill(c.seconds);
        const int32_t id = IdAt(c.shifted);
        const int32_t counter = m_list.GetChangeCounter();
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        const int index = key->ShiftEvents(id, Sec(c.offsetSeconds), c.direction, 25);
        key.reset();
        EXPECT_EQ(Dump(), c.after);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(IdAt(index), id);   // a re-sorted event keeps its id
        EXPECT_GT(m_list.GetChangeCounter(), counter);
    }
}

TEST_F(EventListTest, ShiftUnknownIdAnswersTheCount)
{
    Fill({1, 2});
    const int32_t counter = m_list.GetChangeCounter();
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    // An unknown id is answered with the count, 2, which is one past the last valid position.
    EXPECT_EQ(key->ShiftEvents(999, Sec(1), 1, 25), 2);
    EXPECT_EQ(m_list.GetChangeCounter(), counter);
}

TEST_F(EventListTest, ShiftCarriesFrames)
{
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    key->InsertSorted(Recall(Sec(1, 20), 0));
    const int32_t id = key->GetEvent(0).m_id;
    // At 25 fps, 20 + 10 frames are 30, which is one second and 5 frames; shifting back borrows
    // that second again.
    key->ShiftEvents(id, Sec(0, 10), 1, 25);
    EXPECT_EQ(key->GetTime(0), Sec(2, 5));
    key->ShiftEvents(id, Sec(0, 10), -1, 25);
    EXPECT_EQ(key->GetTime(0), Sec(1, 20));
}

TEST_F(EventListTest, WriteKeyAlsoReadsAndLocksExclusively)
{
    Fill({1});
    std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
    EXPECT_TRUE(key->IsWrite());
    std::unique_ptr<EventRKey> nested(m_list.GetEventRKey());   // the writer may read too
    EXPECT_EQ(nested->GetCount(), 1);
}

TEST(EventListKeys, BareLockKeySeesAnEmptyList)
{
    ReaderWriterLock lock;
    std::unique_ptr<EventWKey> key(EventWKey::TakeWrite(lock));
    // A key taken on a lock alone has no list behind it: reads see nothing, an insertion answers
    // -1, and a shift answers the count of 0.
    EXPECT_EQ(key->GetCount(), 0);
    EXPECT_EQ(key->InsertSorted(RecallEvent()), -1);
    key->ClearEvents();
    EXPECT_EQ(key->ShiftEvents(0, Timecode(), 1, 25), 0);
}

}  // namespace

}  // namespace EventListTestLocal
