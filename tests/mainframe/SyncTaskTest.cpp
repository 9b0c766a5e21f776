/*
 * Checks how a sync task stores what a frame sends and what the program writes, and what follows
 * from each change. Messages built by Block and Dump go through Feed into the dispatcher, while
 * Set stores a value as the program does; results come back through Get, the meter values and the
 * list of changed parameters. Reading that list empties it, so many tests call Changes once to
 * discard the setup's flags before the step they check. The derived fixtures swap in another
 * device object, which decides the parameter groups, scales or device type the task sees. No
 * thread or link is started, and time stands on a manual clock.
 */
#include "mainframe/SyncTask.h"

#include "algorithms/reverb/ParamGroupHalite.h"
#include "comm/sysex/SysEx.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/FrameReportSink.h"
#include "mainframe/ParamGroupSysCard.h"
#include "mainframe/ParamGroupSysGeneral.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SyncTaskTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t CONDOR = 2;
constexpr int32_t MERLIN_GEN2 = 8;

// A frame's task without services: messages go straight to its dispatcher, as the thread's
// pass would hand them over, with the task mutex held.
class FrameTask : public ::testing::Test {
protected:
    explicit FrameTask(int32_t deviceType = CONDOR) : FrameTask(std::make_unique<DeviceBaseBall>(deviceType, 0, "Frame")) {}
    // The initialisers depend on the order of the members: the ball must be owned before the
    // reference is bound to it, and the reference bound before the task takes its address.
    explicit FrameTask(std::unique_ptr<DeviceBaseBall> ball) : m_ownBall(std::move(ball)), m_ball(*m_ownBall), m_task(&m_ball) {}

    void Feed(const Bytes& message)
    {
        Mutex::Key key(m_task.GetMutex());
        m_task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
    }
    void Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        Mutex::Key key(m_task.GetMutex());
        m_task.SetParamValue(type, group, id, value);
    }
    // No Key is taken here, unlike in Feed and Set: GetParamValueLocked is called without the
    // mutex held, GetParamValue with it.
    int32_t Get(uint8_t type, uint8_t group, int32_t id) { return m_task.GetParamValueLocked(type, group, id); }
    // A status indicator once the meter store's own hold is released: what a condition still holds.
    // (The store keeps every pulse, the one that ends a condition too, for its hold time.)
    int32_t HeldValue(int kind)
    {
        m_task.ResetMeterHolds();
        return m_task.GetMeterValue(kind, 0);
    }

    Bytes Block(uint8_t type, const Bytes& data, int number = 0)
    {
        // The buffer is sized for the data first, then cut to the length that BankData reports, so
        // the last byte of the vector is the last byte of the message. The checksum test counts
        // back from that end.
        Bytes out(SysEx::BankDataLength(data.size()));
        out.resize(SysEx::BankData(out, {0, m_task.GetModelByte()}, type, number, data));
        return out;
    }
    // 0x22: type, group, first id, then 14-bit two's-complement values.
    Bytes Dump(uint8_t type, uint8_t group, int32_t first, const std::vector<int32_t>& values)
    {
        // Ids and values travel as two 7-bit halves, high half first. First id 250 becomes 0x01
        // 0x7A, since 1 * 128 + 122 = 250.
        Bytes m = {0xF0, 0x00, 0x3C, 0x21, 0x00, m_task.GetModelByte(), 0x22, type, group,
                   static_cast<uint8_t>((first >> 7) & 0x7F), static_cast<uint8_t>(first & 0x7F)};
        for (int32_t v : values) {
            // Masking keeps the low 14 bits of the value, so -1 and 0x3FFF give the same two
            // bytes, 0x7F 0x7F.
            m.push_back(static_cast<uint8_t>((v >> 7) & 0x7F));
            m.push_back(static_cast<uint8_t>(v & 0x7F));
        }
        m.push_back(0xF7);
        return m;
    }
    // The changed parameters, by (type, group), with their ids.
    std::map<std::pair<int, int>, std::set<int32_t>> Changes()
    {
        std::vector<ParamAddress> changes;
        // Taking the changes removes them from the task, so a second call with nothing stored in
        // between returns an empty map. Duplicates merge in the sets, so a test cannot tell from
        // the result how often an id was flagged.
        m_task.TakeParamChanges(changes);
        std::map<std::pair<int, int>, std::set<int32_t>> out;
        for (const ParamAddress& a : changes)
            out[{a.type, a.group}].insert(a.id);
        return out;
    }
    Bytes EngineBlock(int32_t algorithm)
    {
        Bytes data(FrameMirror::ENGINE_SIZE, 0);
        // The algorithm number is a big-endian word at bytes 34 and 35 of an engine's block. The
        // remaining bytes stay zero, so on a fresh mirror such a block changes nothing but the
        // algorithm.
        data[34] = static_cast<uint8_t>(algorithm >> 8);
        data[35] = static_cast<uint8_t>(algorithm);
        return data;
    }

    // Declared first so that the manual clock is in place before the task is built and is
    // destroyed after it.
    ScopedManualClock m_clock;
    std::unique_ptr<DeviceBaseBall> m_ownBall;
    DeviceBaseBall& m_ball;
    SyncTask m_task;
};

// A frame whose engines have Halite's group: what follows Early Type and Rev. Type is declared.
class HaliteFrameBall : public DeviceBaseBall {
public:
    HaliteFrameBall() : DeviceBaseBall(CONDOR, 0, "Frame") {}
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        // Only engine 1 gets the group. For other addresses the null pointer means that no
        // dependants are declared, so a change there marks just its own id.
        return group == ParamGroupHalite::ALGORITHM && type == 1 ? &m_halite : nullptr;
    }

private:
    ParamGroupHalite m_halite{1, ParamGroupHalite::ALGORITHM};
};

class HaliteFrameTask : public FrameTask {
protected:
    HaliteFrameTask() : FrameTask(std::make_unique<HaliteFrameBall>()) {}
};

// A frame with its general system group and its four card groups.
class SystemGroupsBall : public DeviceBaseBall {
public:
    SystemGroupsBall() : DeviceBaseBall(CONDOR, 0, "Frame") {}
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        if (type != ParamGroupSysGeneral::TYPE)
            return nullptr;
        if (group == ParamGroupSysGeneral::GROUP)
            return &m_general;
        // The slot is a signed int, so a group below the first card group gives a negative slot
        // and is refused instead of indexing the array.
        const int slot = group - ParamGroupSysCard::FIRST_GROUP;
        return slot >= 0 && slot < ParamGroupSysCard::SLOTS ? &m_cards[slot] : nullptr;
    }

private:
    ParamGroupSysGeneral m_general;
    ParamGroupSysCard m_cards[ParamGroupSysCard::SLOTS] = {ParamGroupSysCard(0), ParamGroupSysCard(1),
                                                           ParamGroupSysCard(2), ParamGroupSysCard(3)};
};

class SystemGroupsFrameTask : public FrameTask {
protected:
    SystemGroupsFrameTask() : FrameTask(std::make_unique<SystemGroupsBall>()) {}
};

class PowerFrameTask : public FrameTask {
protected:
    // The device type alone makes the difference: on this one the power status is stored and
    // shown, on the default type it is ignored.
    PowerFrameTask() : FrameTask(MERLIN_GEN2) {}
};

// A frame whose every parameter runs 0..100, so that a fader stands at value * 224 / 100.
class ScaleFrameBall : public DeviceBaseBall {
public:
    ScaleFrameBall() : DeviceBaseBall(CONDOR, 0, "Frame") {}
    bool GetParamScale(uint8_t, uint8_t, int32_t, SyncParamScale& scale) override
    {
        // The same scale is given for any address. Value 10 stands at 10 * 224 / 100 = 22.4, cut
        // to 22, and value 50 at 112.
        scale = SyncParamScale{0, 100, -1};
        return true;
    }
};

class ScaleFrameTask : public FrameTask {
protected:
    ScaleFrameTask() : FrameTask(std::make_unique<ScaleFrameBall>()) {}
};

}  // namespace

// Each row names an address, the value stored there, and the block, offset and bytes where it must
// appear. Words are big-endian. Card fields lie at 14 + 52 * slot + offset, so word 6 of card 1 is
// at 72. A 24-bit value takes two words with a zero byte before its lowest byte: 0x123456 becomes
// 12 34 00 56. Engine blocks inside the scene block start at 150 and lie 570 bytes apart, which
// puts engine 3's neighbour, engine 4, at 1860.
TEST_F(FrameTask, AddressesLandAtTheirPlaceInTheBlocks)
{
    const struct {
        const char* name;
        uint8_t type, group;
        int32_t id, value;
        uint8_t block;
        size_t offset;
        Bytes bytes;
        // Differs from the stored value where the field is narrower: storing 5 in the bypass bit
        // sets just 0x0004 of its word and reads back as 1.
        int32_t readBack;
    } cases[] = {
        {"scene name", 0, 0, 3, 'A', 0, 3, {'A'}, 'A'},
        {"engine bypass bit 2", 0, 0, 34, 5, 0, 34, {0x00, 0x04}, 1},
        {"routing name", 5, 0, 1, 'R', 5, 1, {'R'}, 'R'},
        {"last route", 5, 1, 63, 9, 0, 44 + 42 + 63, {9}, 9},
        {"engine 2 name", 2, 0, 0, 'E', 0, 720, {'E'}, 'E'},
        {"engine 3 algorithm", 3, 0, 32, 7, 3, 34, {0x00, 0x07}, 7},
        {"engine 1 word 32", 1, 0, 33, 0x1234, 1, 32, {0x12, 0x34}, 0x1234},
        {"engine 4 word 48", 4, 0, 39, 0x0102, 0, 1860 + 48, {0x01, 0x02}, 0x0102},
        {"engine 1 byte 55", 1, 0, 43, 0x55, 1, 55, {0x55}, 0x55},
        {"clock master", 6, 0, 34, 0x0203, 6, 10, {0x02, 0x03}, 0x0203},
        {"system word 48", 6, 0, 50, 0x0A0B, 6, 48, {0x0A, 0x0B}, 0x0A0B},
        {"system word 918", 6, 0, 49, 1, 6, 918, {0x00, 0x01}, 1},
        {"device id", 6, 1, 0, 0x11, 6, 222, {0x00, 0x11}, 0x11},
        {"MIDI id 16", 6, 1, 16, 0x0102, 6, 914, {0x01, 0x02}, 0x0102},
        {"MIDI bit 1 of 236", 6, 1, 14, 1, 6, 236, {0x00, 0x02}, 1},
        {"card 1 word 6", 6, 12, 86, 0x0304, 6, 14 + 52 + 6, {0x03, 0x04}, 0x0304},
        {"card 0 24-bit", 6, 11, 27, 0x123456, 6, 14 + 2, {0x12, 0x34, 0x00, 0x56}, 0x123456},
        {"card 3 24-bit at 12", 6, 14, 125, 0x010203, 6, 14 + 3 * 52 + 12, {0x01, 0x02, 0x00, 0x03}, 0x010203},
        {"label 22", 6, 22, 5, 'x', 6, 256 + 20 + 5, {'x'}, 'x'},
        {"last label", 6, 56, 19, 'y', 6, 895, {'y'}, 'y'},
        {"version", 6, 127, 64, 0x0415, 6, 4, {0x04, 0x15}, 0x0415},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.type, c.group, c.id, c.value);
        // Taken after Set, which holds the mutex for itself, and kept to the end of the round
        // because GetParamValue needs it.
        Mutex::Key key(m_task.GetMutex());
        EXPECT_EQ(m_task.GetParamValue(c.type, c.group, c.id), c.readBack);
        int32_t peeked = 0;
        // Painting reads the snapshot; the label groups after the first share its record and are read locked.
        const bool peekable = !(c.type == 6 && c.group > 21 && c.group <= 56);
        EXPECT_EQ(m_task.PeekParamValue(c.type, c.group, c.id, peeked), peekable);
        if (peekable) {
            EXPECT_EQ(peeked, c.readBack);
        }
    }
    // The bytes, once every value is in (later rows may share a block with earlier ones).
    FrameMirror reference;
    // A mirror without a task gets the same stores, so the block layout is checked apart from the
    // task's own handling. Each row is compared right after its store, with the earlier rows'
    // values still in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reference.Store(c.type, c.group, c.id, c.value);
        const auto block = reference.GetBlock(c.block);
        // Stops the test before the iterators below could run past the end of a block that is
        // shorter than expected.
        ASSERT_LE(c.offset + c.bytes.size(), block.size());
        EXPECT_EQ(Bytes(block.begin() + static_cast<long>(c.offset), block.begin() + static_cast<long>(c.offset + c.bytes.size())),
                  c.bytes);
    }
}

// Covers addresses that are not plain block bytes, and those with no place at all, where a store
// is dropped and the read gives 0. The signed global byte turns 200 into 200 - 256 = -56, while
// the address byte keeps 200. Labels hold ids 0 to 19, so id 20 is already outside.
TEST_F(FrameTask, LiveAndUnmappedAddresses)
{
    // These two are read before anything is stored, so they are the starting values. -8192 is the
    // lowest number that 14-bit two's complement can hold.
    EXPECT_EQ(Get(6, 0, 36), 2);
    EXPECT_EQ(Get(6, 0, 37), -8192);
    const struct {
        const char* name;
        uint8_t type, group;
        int32_t id, value, readBack;
    } cases[] = {
        {"time code hours read -1", 6, 0, 40, 5, -1},
        {"status value", 6, 120, 49, -300, -300},
        {"global byte is signed", 6, 127, 0, 200, -56},
        {"address byte is unsigned", 6, 127, 33, 200, 200},
        {"unmapped system id", 6, 0, 0, 77, 0},
        {"type above 6", 7, 0, 0, 77, 0},
        {"id above 255", 6, 120, 256, 77, 0},
        {"label past 20 characters", 6, 21, 20, 'z', 0},
        {"card input state", 6, 13, 39, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.type, c.group, c.id, c.value);
        EXPECT_EQ(Get(c.type, c.group, c.id), c.readBack);
    }
    // The last row stored 1 at id 39, the second of 38-41, so it must show at id 23, the second of
    // 22-25.
    EXPECT_EQ(Get(6, 13, 23), 1) << "ids 22-25 and 38-41 name the same four states";
}

// An engine's parameter group is numbered by its algorithm, and it reads the engine's words only
// while that algorithm runs. With algorithm 9 loaded, group 7 has nothing behind it and reads 0
// even after a store.
TEST_F(FrameTask, AlgorithmGroupFollowsTheEngine)
{
    Feed(Block(2, EngineBlock(9)));
    Set(2, 7, 10, 1234);
    EXPECT_EQ(Get(2, 7, 10), 0);

    Bytes data = EngineBlock(7);
    // Parameter words start at byte 58 and take two bytes each, so id 10 lies at 58 + 2 * 10. The
    // bytes 04 D2 make 1234, and FF FE below make -2.
    data[58 + 20] = 0x04;
    data[58 + 21] = 0xD2;
    Feed(Block(2, data));
    EXPECT_EQ(Get(2, 7, 10), 1234);
    data[58 + 20] = 0xFF;
    data[58 + 21] = 0xFE;
    Feed(Block(2, data));
    EXPECT_EQ(Get(2, 7, 10), -2) << "algorithm values are signed words";
}

// Storing the mode corrects a rate that does not fit it: 5 drops to 3 for normal, 3 rises to 5 for
// double, and a rate that already fits stays.
TEST_F(FrameTask, ClockModeMovesTheInternalRate)
{
    const struct {
        const char* name;
        int32_t rate, mode, expected;
    } cases[] = {
        {"normal lowers a double rate", 5, 0, 3},
        {"double raises a normal rate", 3, 1, 5},
        {"double keeps a double rate", 4, 1, 4},
        {"normal keeps a normal rate", 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rate goes in first because the mode's store is what moves it.
        Set(6, 0, 35, c.rate);
        Set(6, 0, 33, c.mode);
        EXPECT_EQ(Get(6, 0, 35), c.expected);
    }
}

TEST_F(FrameTask, ParameterDumpsFlagOnlyWhatChanged)
{
    Set(1, 0, 32, 3);   // engine 1 runs algorithm 3
    Changes();
    // Ten values from id 250 would run to 259, but ids end at 255. The first six are taken, so id
    // 255 holds 6, and the last four are dropped without wrapping round to low ids.
    Feed(Dump(1, 3, 250, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const auto changed = Changes();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.begin()->second, (std::set<int32_t>{250, 251, 252, 253, 254, 255}));
    EXPECT_EQ(Get(1, 3, 255), 6);

    Feed(Dump(1, 3, 250, {1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(Changes().empty()) << "equal values flag nothing";

    Feed(Dump(1, 3, 0, {0x3FFF}));
    EXPECT_EQ(Get(1, 3, 0), -1) << "bit 13 is the sign";
}

// An engine switched to another algorithm by a dump keeps its words, which now read as the new
// algorithm's parameters: the editor's store takes them at once, so a later dump of an equal value
// (skipped as unchanged) leaves no stale value behind.
TEST_F(FrameTask, AnAlgorithmSwitchGivesTheNewGroupTheEnginesWords)
{
    Bytes data = EngineBlock(8);
    // The low byte of the word for id 17: 58 + 2 * 17 is its high byte, the next one its low byte.
    data[58 + 2 * 17 + 1] = 1;   // id 17 is 1 under algorithm 8
    Feed(Block(1, data));
    Feed(Dump(1, 0, 32, {29}));
    // The engine's word is already 1, so this dump is skipped as unchanged. The value read below
    // must therefore have come from the switch itself.
    Feed(Dump(1, 29, 17, {1}));
    // Starts at a value the parameter does not have, so a read that left it untouched could not
    // pass for the right answer.
    int32_t shown = -1;
    ASSERT_TRUE(m_task.PeekParamValue(1, 29, 17, shown));
    EXPECT_EQ(shown, 1);
    // Indexing a missing key creates an empty set, so a group that was never announced fails the
    // count instead of throwing.
    EXPECT_EQ(Changes()[std::make_pair(1, 29)].count(17), 1u) << "the new group's values are announced";
    // A dump of a new value is taken as before.
    Feed(Dump(1, 29, 17, {0}));
    ASSERT_TRUE(m_task.PeekParamValue(1, 29, 17, shown));
    EXPECT_EQ(shown, 0);
}

// A store from the program or a value from the frame marks the parameters whose text follows it,
// so that their fields redraw.
TEST_F(HaliteFrameTask, AChangeMarksTheParametersThatFollowIt)
{
    using H = ParamGroupHalite;
    // The engine must run the algorithm before its group's values can be stored; the flags raised
    // by this are then thrown away.
    Set(1, 0, 32, H::ALGORITHM);
    Changes();
    const struct {
        const char* name;
        bool fromFrame;
        int32_t id, value;
        std::set<int32_t> marked;
    } cases[] = {
        {"Early Type stored", false, H::EARLY_TYPE, 41, {H::EARLY_TYPE, H::EARLY_SIZE, H::EARLY_POS}},
        {"Early Type from the frame", true, H::EARLY_TYPE, 36, {H::EARLY_TYPE, H::EARLY_SIZE, H::EARLY_POS}},
        {"Rev. Type from the frame", true, H::REV_TYPE, 4, {H::REV_TYPE, H::REV_WIDTH}},
        {"Decay has no dependants", true, H::DECAY, 20, {H::DECAY}},
    };
    // Both Early Type rows use different values, 41 and then 36, because a value from the frame
    // that equals the stored one would flag nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromFrame)
            Feed(Dump(1, H::ALGORITHM, c.id, {c.value}));
        else
            Set(1, H::ALGORITHM, c.id, c.value);
        EXPECT_EQ(Get(1, H::ALGORITHM, c.id), c.value);
        const auto changed = Changes();
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed.begin()->second, c.marked);
    }
}

// The system groups' fields whose range or text follow another field redraw when it changes:
// from the program or from the frame, in the general group and in every card slot's group.
TEST_F(SystemGroupsFrameTask, AChangeMarksTheSystemFieldsThatFollowIt)
{
    Set(6, 0, FrameMirror::ID_CLOCK_RATE, 4);   // Double's rate already: the mode's store leaves it
    Changes();
    const struct {
        const char* name;
        bool fromFrame;
        uint8_t group;
        int32_t id, value;
        std::set<int32_t> marked;
    } cases[] = {
        {"Clock Mode: the rate's range", true, 0, 33, 1, {33, 35}},
        {"Display Power Status: the status text", false, 0, 49, 1, {48, 49}},
        {"Output Connection: Level Out's texts", true, 11, 83, 2, {81, 83}},
        {"Output Connection of slot 3", false, 13, 83, 3, {81, 83}},
        {"Input Ch 1-4: the range of Input Ch 5-8", true, 12, 92, 1, {92, 93}},
        {"Output Ch 13-16: the range of Output Ch 9-12", false, 14, 116, 2, {115, 116}},
        {"Level In has no dependants", true, 11, 80, 2, {80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromFrame)
            Feed(Dump(6, c.group, c.id, {c.value}));
        else
            Set(6, c.group, c.id, c.value);
        // The value is read back too, so that a row cannot pass on marks alone when the store was
        // refused.
        EXPECT_EQ(Get(6, c.group, c.id), c.value);
        const auto changed = Changes();
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed.begin()->first, std::make_pair(6, int(c.group)));
        EXPECT_EQ(changed.begin()->second, c.marked);
    }
}

// A block flags the ids whose value it changed, so one sent again unchanged flags nothing.
TEST_F(FrameTask, BlocksFlagOnlyWhatTheyChanged)
{
    using Flagged = std::map<std::pair<int, int>, std::set<int32_t>>;
    Changes();
    Bytes system(FrameMirror::SYSTEM_SIZE, 0);
    system[9] = 1;                      // clock mode (6, 0, 33)
    // Labels have two runs of 20-byte records: group 30 is the tenth from 256, where group 21
    // starts, and group 43 the third from 576, where group 41 starts.
    system[256 + 20 * 9 + 4] = 'A';     // label group 30, character 4
    system[576 + 20 * 2 + 7] = 'B';     // label group 43, character 7
    system[14 + 52 + 9] = 2;            // card slot 1's word at 8: ids 10, 30, 80, and the triple 104, 123
    Feed(Block(6, system));
    // Label changes are reported under group 21 whichever label they belong to, with the character
    // position as id. That is why groups 30 and 43 appear together as ids 4 and 7.
    EXPECT_EQ(Changes(), (Flagged{{{6, 0}, {33}}, {{6, 12}, {10, 30, 80, 104, 123}}, {{6, 21}, {4, 7}}}));
    Feed(Block(6, system));
    EXPECT_TRUE(Changes().empty()) << "the same system block again";

    Bytes scene(FrameMirror::SCENE_SIZE, 0);
    scene[150 + 35] = 4;    // engine 1 runs algorithm 4
    scene[150 + 58 + 1] = 9;  // and its parameter 0 is 9
    scene[1860 + 35] = 49;  // engine 4 runs algorithm 49
    // The count rises with each scene block accepted, also with one that changes no value, so it
    // stands two higher at the end. System blocks do not move it.
    const uint32_t recalls = m_task.GetSceneRecallCount();
    Feed(Block(0, scene));
    EXPECT_EQ(Changes(), (Flagged{{{1, 0}, {32}}, {{1, 4}, {0}}, {{4, 0}, {32}}}));
    EXPECT_EQ(m_task.GetSceneRecallCount(), recalls + 1);
    EXPECT_EQ(m_task.GetStage(), 2) << "the system block left stage 0, the scene block stage 1";
    Feed(Block(0, scene));
    EXPECT_TRUE(Changes().empty()) << "the same scene block again";
    Feed(Block(6, system));
    EXPECT_EQ(m_task.GetStage(), 2) << "blocks outside their stage leave it";
    EXPECT_EQ(m_task.GetSceneRecallCount(), recalls + 2);

    Feed(Block(3, EngineBlock(12)));
    EXPECT_EQ(Changes(), (Flagged{{{3, 0}, {32}}}));
    Feed(Block(3, EngineBlock(12)));
    EXPECT_TRUE(Changes().empty());
}

// A scene recall arrives as a whole scene block: the fader that shows one of its parameters is put
// where the recalled value is at the task's next pass, as its fader field's text already says.
TEST_F(ScaleFrameTask, ARecalledSceneMovesTheFadersShowingItsValues)
{
    // The host is handed to nothing here, yet it records the fader moves, so it must exist before
    // the assignment is applied.
    synctest::FakeHost host;
    Bytes scene(FrameMirror::SCENE_SIZE, 0);
    scene[150 + 35] = 4;        // engine 1 runs algorithm 4
    scene[150 + 58 + 1] = 10;   // its parameter 0 is 10
    Feed(Block(0, scene));
    FaderAssignment assign;
    assign.address = ParamAddress{1, 4, 0};
    m_task.SetFaderAssign(0, assign);
    m_task.ApplyFaderAssigns();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].position[0], 22);   // 10 * 224 / 100
    // Drops the move made by the assignment, so that the one counted below can only come from the
    // poll.
    host.moves.clear();

    scene[150 + 58 + 1] = 50;   // the recalled scene
    Feed(Block(0, scene));
    ASSERT_EQ(Get(1, 4, 0), 50);
    {
        // PollFaders runs inside the pass with the task mutex held, so the test holds it too.
        Mutex::Key key(m_task.GetMutex());
        m_task.PollFaders();
    }
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 0x01u);
    EXPECT_EQ(host.moves[0].position[0], 112);
}

// The program's own writes stay flagged even when they store the value already there.
TEST_F(FrameTask, OwnWritesAreFlaggedEvenUnchanged)
{
    Set(1, 0, 5, 65);
    Changes();
    Set(1, 0, 5, 65);
    EXPECT_EQ(Changes(), (std::map<std::pair<int, int>, std::set<int32_t>>{{{1, 0}, {5}}}));
}

// The unit byte follows the device id, the word at 222 of the system block, whichever way it
// arrives: in a block, in a dump or by a store of the program. Byte 223 is that word's low byte. A
// stored 0x91 gives 0x11, because bit 7 must be clear in a MIDI data byte.
TEST_F(FrameTask, SystemBlockAndMidiIdSetTheUnitByte)
{
    Bytes system(FrameMirror::SYSTEM_SIZE, 0);
    system[223] = 0x15;
    Feed(Block(6, system));
    EXPECT_EQ(m_task.GetUnitByte(), 0x15);
    Feed(Dump(6, 1, 0, {0x22}));
    EXPECT_EQ(m_task.GetUnitByte(), 0x22);
    Set(6, 1, 0, 0x91);
    EXPECT_EQ(m_task.GetUnitByte(), 0x11) << "the unit byte stays a data byte";
}

TEST_F(FrameTask, MalformedBlocksAreDropped)
{
    // A marker that differs from the 'X' filling the bad scenes, so a block taken by mistake would
    // show in the value as well as in the flags.
    Set(0, 0, 0, 'S');
    Changes();
    Bytes scene(FrameMirror::SCENE_SIZE, 'X');
    Bytes bad = Block(0, scene);
    // The message ends with the checksum and then 0xF7, so the second byte from the end is the one
    // to spoil.
    bad[bad.size() - 2] ^= 1;   // checksum
    // One byte short but otherwise well formed, with a checksum of its own, so it can be refused
    // for its length alone.
    const Bytes shortBlock = Block(0, Bytes(FrameMirror::SCENE_SIZE - 1, 'X'));
    const Bytes otherModel = [&] {
        Bytes m = Block(0, scene);
        // Byte 5 carries the model byte, which must match the task's own.
        m[5] = 0x4D;
        return m;
    }();
    for (const Bytes* m : std::vector<const Bytes*>{&bad, &shortBlock, &otherModel}) {
        Feed(*m);
        EXPECT_EQ(Get(0, 0, 0), 'S');
        EXPECT_TRUE(Changes().empty());
    }
    // A block type that the mirror does not have is dropped too, although the message itself is
    // well formed.
    Feed(Block(9, Bytes(10, 0)));
    EXPECT_TRUE(Changes().empty());
}

// A report must unpack to exactly 288 bytes and a status to exactly 16; one byte less or more and
// the sink is not called.
TEST_F(FrameTask, EngineReportsOfTheirExactSize)
{
    struct Sink : FrameReportSink {
        void OnEngineReport(int engine, int32_t value, const uint8_t* report) override
        {
            reports.push_back({engine, value});
            // The copy is read in the machine's own byte order, so the bytes 01 02 03 04 giving
            // 0x01020304 show that the words were put in that order before the sink got them. The
            // field at 284 is converted as a 16-bit one.
            std::memcpy(&word, report + 268, sizeof word);
            std::memcpy(&half, report + 284, sizeof half);
        }
        void OnEngineStatus(int engine, int32_t value, const uint8_t* status) override
        {
            statuses.push_back({engine, value});
            std::memcpy(&word, status, sizeof word);
        }
        std::vector<std::pair<int, int32_t>> reports, statuses;
        uint32_t word = 0;
        uint16_t half = 0;
    } sink;
    m_task.SetReportSink(&sink);
    const auto message = [&](uint8_t command, const Bytes& data) {
        Bytes m = Block(0, data);   // same layout: engine, 14-bit value, packed data
        // Only the header is overwritten; the packed data stays as Block built it. The value bytes
        // 0x01 and 0x02 mean 1 * 128 + 2 = 0x82.
        m[6] = command;
        m[7] = 2;
        m[8] = 0x01;
        m[9] = 0x02;
        return m;
    };
    Bytes report(288, 0);
    report[268] = 0x01;
    report[269] = 0x02;
    report[270] = 0x03;
    report[271] = 0x04;
    report[284] = 0xAB;
    report[285] = 0xCD;
    Feed(message(0x55, Bytes(287, 0)));
    EXPECT_TRUE(sink.reports.empty());
    Feed(message(0x55, report));
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], (std::pair<int, int32_t>{2, 0x82}));
    EXPECT_EQ(sink.word, 0x01020304u);
    EXPECT_EQ(sink.half, 0xABCD);

    Feed(message(0x56, Bytes(17, 0)));
    EXPECT_TRUE(sink.statuses.empty());
    Bytes status(16, 0);
    status[3] = 9;
    Feed(message(0x56, status));
    ASSERT_EQ(sink.statuses.size(), 1u);
    EXPECT_EQ(sink.word, 9u);
}

// Whether a media result asks for a resync depends on command, code, progress and the frame's
// version. A finished bank copy does, one in progress does not. For an insert, version 0x0414 with
// progress 0 does not, while 0x0413, or progress 3, does. Each result counts as one operation
// either way.
TEST_F(FrameTask, MediaResults)
{
    const struct {
        const char* name;
        int32_t version;
        uint8_t command, code, progress;
        bool resync;
    } cases[] = {
        {"bank copy done", 0x0415, 6, 0, 0, true},
        {"in progress", 0x0415, 6, 1, 40, false},
        {"media inserted on recent software", 0x0414, 5, 9, 0, false},
        {"media inserted on older software", 0x0413, 5, 9, 0, true},
        {"media inserted, progress 3", 0x0414, 5, 9, 3, true},
        {"media ejected without an insert", 0x0413, 5, 10, 0, false},
        {"format", 0x0415, 3, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncTask task(&m_ball);   // each with a clear resync flag
        const Bytes message = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x46, 0x2D, 0, 0, c.command, 0, c.code, c.progress, 0xF7};
        {
            Mutex::Key key(task.GetMutex());
            // The version must be stored before the message is dispatched, since the answer to an
            // insert is decided by it.
            task.SetParamValue(6, 127, 64, c.version);
            task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
        }
        EXPECT_EQ(task.IsResyncPending(), c.resync);
        EXPECT_EQ(task.GetMediaOperationCount(), 1u);
        EXPECT_EQ(task.GetMediaResultCode(), c.code);
        // Progress is compared only for code 1, the result that reports work still under way.
        if (c.code == 1) {
            EXPECT_EQ(task.GetMediaProgress(), c.progress);
        }
    }
}

// Id 36 is the clock state: 0 raises the error, 6 the warning, 2 neither. A lit indicator reads
// 2000. Where a condition has ended, the test goes through HeldValue, because the plain meter
// value may still show the last pulse.
TEST_F(FrameTask, ClockLossHoldsTheErrorIndicator)
{
    Set(6, 0, 36, 0);
    EXPECT_EQ(m_task.GetMeterValue(13, 0), 0) << "no card in slot 0: no condition";
    Set(6, 0, 36, 2);
    // Puts a card in slot 0. The state went back to 2 just before, so that the next store of 0 is
    // a fresh loss, now with a card present.
    Set(6, 11, 0, 1);
    Set(6, 0, 36, 0);
    EXPECT_EQ(m_task.GetMeterValue(13, 0), 2000);
    EXPECT_EQ(m_task.GetMeterValue(15, 0), 2000);
    Set(6, 0, 36, 6);
    EXPECT_EQ(HeldValue(13), 0);
    EXPECT_EQ(m_task.GetMeterValue(12, 0), 2000) << "non-sync 48 kHz is a warning";
    EXPECT_EQ(HeldValue(12), 2000) << "the condition holds it";
    Set(6, 0, 36, 2);
    EXPECT_EQ(HeldValue(12), 0);

    // Group 12 is card slot 1 and id 24 the third of its four input states; 2 there means a sync
    // error and 1 clears it.
    Set(6, 12, 24, 2);
    EXPECT_EQ(m_task.GetMeterValue(14, 0), 2000) << "a card input in sync error";
    EXPECT_EQ(HeldValue(14), 2000) << "the condition holds it";
    Set(6, 12, 24, 1);
    EXPECT_EQ(HeldValue(14), 0);
}

// With the default device type the status store is ignored even though the display is on, so the
// value stays 0 and no warning lights.
TEST_F(FrameTask, PowerStatusOnlyOnItsEditions)
{
    Set(6, 0, 49, 1);
    Set(6, 0, 48, 2);
    EXPECT_EQ(Get(6, 0, 48), 0);
    EXPECT_EQ(m_task.GetMeterValue(12, 0), 0);
}

// Id 49 chooses how a power error is shown: 1 as a warning, 2 as an error, 0 not at all. It must
// be stored before the status in id 48, which is refused while the display is 0.
TEST_F(PowerFrameTask, PowerErrorAsWarningOrError)
{
    Set(6, 0, 48, 2);
    EXPECT_EQ(Get(6, 0, 48), 0) << "not stored while the display is 0";
    Set(6, 0, 49, 1);
    Set(6, 0, 48, 2);
    EXPECT_EQ(Get(6, 0, 48), 2);
    EXPECT_EQ(m_task.GetMeterValue(12, 0), 2000);
    // Changing the display alone moves a standing power error from the warning to the error
    // indicator; the status need not be stored again.
    Set(6, 0, 49, 2);
    EXPECT_EQ(HeldValue(12), 0);
    EXPECT_EQ(m_task.GetMeterValue(13, 0), 2000);
    EXPECT_EQ(HeldValue(13), 2000) << "the condition holds it";
    Set(6, 0, 48, 0);
    EXPECT_EQ(HeldValue(13), 0);
}

TEST_F(FrameTask, PollCountersAndUploadModeWithoutALink)
{
    // A release without a request leaves the counter at 0. If it went negative, the next request
    // would only bring it back to 0 and the poll would stay off.
    m_task.RequestPolling(3, false);
    EXPECT_EQ(m_task.GetPollCount(3), 0);
    m_task.RequestPolling(3, true);
    m_task.RequestPolling(3, true);
    m_task.RequestPolling(3, false);
    EXPECT_EQ(m_task.GetPollCount(3), 1);
    m_task.RequestPolling(13, true);   // no such counter

    // Before an upload has been asked for there is nothing to resume, end or wait for, and each
    // call must say so.
    EXPECT_FALSE(m_task.ResumeLink());
    EXPECT_FALSE(m_task.EndUploadMode());
    EXPECT_EQ(m_task.PollUploadMode(), SyncTask::UPLOAD_WAIT_FAILED);

    // Nobody runs the thread: the wait gives up after its limit on the clock, without blocking.
    EXPECT_TRUE(m_task.BeginUploadMode());
    EXPECT_EQ(m_task.GetComState(), SyncTask::COM_UPLOAD);
    EXPECT_EQ(m_task.PollUploadMode(), SyncTask::UPLOAD_WAIT_PENDING);
    m_clock.Advance(SyncTask::UPLOAD_WAIT_LIMIT_MS);
    EXPECT_EQ(m_task.PollUploadMode(), SyncTask::UPLOAD_WAIT_FAILED);
    // The limit has already passed on the manual clock, so this returns at once.
    EXPECT_FALSE(m_task.WaitUploadMode());

    // One pass takes the request: the meter service is closed and the mode is ready.
    m_task.BeginUploadMode();
    m_task.RunPass();
    EXPECT_EQ(m_task.PollUploadMode(), SyncTask::UPLOAD_WAIT_READY);
    EXPECT_TRUE(m_task.ResumeLink());
    // ResumeLink only asks for the link again; the state changes when the next pass runs.
    m_task.RunPass();
    EXPECT_EQ(m_task.GetComState(), SyncTask::COM_NONE) << "no services: the link rests at 0";
}

}  // namespace SyncTaskTestLocal
