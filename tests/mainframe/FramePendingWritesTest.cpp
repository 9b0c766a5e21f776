#include "mainframe/FramePendingWrites.h"

#include "mainframe/FrameMirror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FramePendingWritesTestLocal {

namespace {

struct Address {
    uint8_t type, group;
    int32_t id;
};
constexpr Address LABEL{6, 23, 0};        // input 3's label, in the system block
constexpr Address ENGINE_NAME{1, 0, 0};   // engine 1's preset name, in the scene block

enum Kind { ASK, WRITE, ARRIVE, CLEAR };
struct Step {
    Kind kind;
    uint8_t block;    // ASK, ARRIVE
    uint32_t at;
    int32_t value;    // WRITE: the program's; ARRIVE: the block's
};

// Loads a block of `blockType` whose copy of `address` holds `value`.
void Arrive(FramePendingWrites& writes, FrameMirror& mirror, uint8_t blockType, Address address, int32_t value,
            uint32_t at)
{
    FrameMirror frame;
    frame.Store(address.type, address.group, address.id, value);
    ASSERT_TRUE(mirror.LoadBlock(blockType, frame.GetBlock(blockType)));
    writes.Arrived(blockType, at, mirror);
}

// What the mirror holds of one address after the frame's block replies and the program's writes
// of each case, and whether anything is still held at the end.
TEST(FramePendingWrites, KeepsOnlyWritesThatTheFrameAppliedAfterBuildingTheBlock)
{
    const struct {
        const char* name;
        Address address;
        std::vector<Step> steps;
        int32_t expected;
        size_t held;
    } cases[] = {
        {"a reply asked before the write keeps it", LABEL,
         {{ASK, 6, 0, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 6, 20, 'O'}}, 'N', 0},
        {"the last of two writes is kept", LABEL,
         {{ASK, 6, 0, 0}, {WRITE, 0, 5, 'M'}, {WRITE, 0, 6, 'N'}, {ARRIVE, 6, 20, 'O'}}, 'N', 0},
        {"a reply asked after the write brings the frame's value", LABEL,
         {{ASK, 6, 0, 0}, {WRITE, 0, 10, 'N'}, {ASK, 6, 15, 0}, {ARRIVE, 6, 20, 'O'}, {ARRIVE, 6, 30, 'F'}}, 'F', 0},
        {"a write made while nothing is awaited is not held", LABEL,
         {{WRITE, 0, 0, 'N'}, {ASK, 6, 5, 0}, {ARRIVE, 6, 10, 'F'}}, 'F', 0},
        {"a write outside every awaited block is not held", LABEL,
         {{ASK, 0, 0, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 6, 20, 'F'}}, 'F', 0},
        {"a reply of another block leaves the write held", ENGINE_NAME,
         {{ASK, 6, 0, 0}, {ASK, 0, 1, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 6, 20, 'O'}, {ARRIVE, 0, 30, 'O'}}, 'N', 0},
        {"the scene block carries the engines", ENGINE_NAME,
         {{ASK, 0, 0, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 0, 20, 'O'}}, 'N', 0},
        {"an engine's own block keeps its write", ENGINE_NAME,
         {{ASK, 1, 0, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 1, 20, 'O'}}, 'N', 0},
        {"held until the last reply asked before it", ENGINE_NAME,
         {{ASK, 0, 0, 0}, {ASK, 1, 1, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 1, 20, 'O'}}, 'N', 1},
        {"a reply later than the limit is taken as the frame's present", LABEL,
         {{ASK, 6, 0, 0}, {WRITE, 0, 10, 'N'}, {ARRIVE, 6, FramePendingWrites::REPLY_LIMIT_MS, 'F'}}, 'F', 0},
        {"a lost link forgets what it awaited", LABEL,
         {{ASK, 6, 0, 0}, {WRITE, 0, 10, 'N'}, {CLEAR, 0, 15, 0}, {ARRIVE, 6, 20, 'F'}}, 'F', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePendingWrites writes;
        FrameMirror mirror;
        const Address a = c.address;
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case ASK: writes.Asked(s.block, s.at); break;
            case WRITE:
                mirror.Store(a.type, a.group, a.id, s.value);
                writes.Written(a.type, a.group, a.id, s.value, s.at);
                break;
            case ARRIVE: Arrive(writes, mirror, s.block, a, s.value, s.at); break;
            case CLEAR: writes.Clear(); break;
            }
        }
        EXPECT_EQ(mirror.Get(a.type, a.group, a.id), c.expected);
        EXPECT_EQ(writes.WriteCount(), c.held);
    }
}

// A frame that never answers cannot make the lists grow without end.
TEST(FramePendingWrites, StaysBoundedWhenRepliesNeverCome)
{
    FramePendingWrites writes;
    for (uint32_t i = 0; i < 3 * FramePendingWrites::MAX_REQUESTS; ++i)
        writes.Asked(6, i);
    for (int32_t i = 0; i < 3 * static_cast<int32_t>(FramePendingWrites::MAX_WRITES); ++i)
        writes.Written(6, static_cast<uint8_t>(i / 256), i % 256, i, 100);
    EXPECT_EQ(writes.RequestCount(), FramePendingWrites::MAX_REQUESTS);
    EXPECT_LE(writes.WriteCount(), FramePendingWrites::MAX_WRITES);
}

}  // namespace

}  // namespace FramePendingWritesTestLocal
