/*
 * Checks the synchronisation task's mirror of device parameters against a fake host and owner,
 * with no device on the line. A test seeds the mirror or assigns faders, then drives the task from
 * one side: an operator's change, raw MIDI bytes, a fader report or a joystick state. The outcome
 * is read from the mirror, the collected change lists, the frames recorded in the task's sent
 * list, and the host's recorded moves and publications. Those records add up, so leftovers of the
 * setup are cleared before the measured step. Where PollFaders or PollJoystick is called directly,
 * the task's mutex is taken first, as a running task's pass does.
 */
#include "comm/sync/SyncBaseTask.h"

#include "tests/comm/SyncTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

// This file's own names, apart from those of the files compiled with it.
namespace SyncBaseTaskTestLocal {

namespace {

using namespace synctest;

constexpr uint8_t TYPE = 3;
constexpr uint8_t GROUP = 1;

// Googletest builds a new fixture for each test, so mirror values, change marks and records start
// afresh. The rows of a table inside one test share a single fixture, and there the state does
// carry over from row to row.
class SyncBaseTaskTest : public ::testing::Test {
protected:
    SyncBaseTaskTest()
    {
        // The owner is told of this group alone. The second mirror group below, TYPE + 1, exists
        // in the task without an entry here.
        owner.groups[{ TYPE, GROUP }] = true;
        // Past the text ids 0..255, so that a store beyond them would show.
        task.WithGroup(TYPE, GROUP, 512).WithGroup(TYPE + 1, 0, 256);
    }

    // Builds a complete 0x22 frame from the header to the closing F7. No count is written into it,
    // so the receiver has to work out the number of values from the frame's length.
    static Bytes ParamDump(uint8_t model, int firstId, const std::vector<int32_t>& values)
    {
        // The first id is split into two seven-bit halves, high half first, because data bytes
        // inside a SysEx frame must stay below 0x80. Id 250 becomes 0x01 0x7A, as 1 * 128 + 122.
        Bytes m = { 0xF0, 0x00, 0x3C, 0x21, 0x10, model, 0x22, TYPE, GROUP,
                    static_cast<uint8_t>(firstId >> 7), static_cast<uint8_t>(firstId & 0x7F) };
        for (int32_t v : values) {
            // Masking after the shift keeps the low fourteen bits in two's complement: 50 travels
            // as 00 32 and -1 as 7F 7F. Values outside -8192..8191 would lose their upper bits
            // here.
            m.push_back(static_cast<uint8_t>((v >> 7) & 0x7F));
            m.push_back(static_cast<uint8_t>(v & 0x7F));
        }
        m.push_back(0xF7);
        return m;
    }

    // Gives a fader its parameter and puts the assignment into effect. The placing move this
    // causes is then dropped, and with it whatever moves were recorded before, so a test that
    // counts moves must call this ahead of the step it measures.
    void Assign(int fader, int32_t id, int16_t window = 0)
    {
        FaderAssignment a;
        a.address = { TYPE, GROUP, id };
        a.window = window;
        task.SetFaderAssign(fader, a);
        task.ApplyFaderAssigns();
        host.moves.clear();
    }

    // Feeds a fader position in through the fake host, as if an operator had moved it to a place
    // in 0..FADER_MAX.
    void MoveFader(int fader, uint8_t position) { synctest::ReportFader(task, host, fader, position); }

    // The controller's joystick is this task's (slot 2), on MIDI channel 5 (the status byte's 0xB5).
    void UseJoystickOnChannel5()
    {
        // Owner and setup must name the same slot, otherwise the task leaves the joystick alone.
        // The setup takes effect when the task next runs RefreshJoystickSetup, so callers have to
        // do that before they feed in controllers.
        owner.slot = 2;
        JoystickSetup setup;
        setup.enabled = 1;
        setup.slot = 2;
        setup.channel = 5;
        host.SetSetup(setup);
    }

    FakeHost host;
    FakeOwner owner;
    // Declared after owner, whose address it takes: members are built in order of declaration and
    // destroyed in reverse, so the owner outlives the task.
    FakeMirrorTask task{ &owner };
};

// ---- the change path ----------------------------------------------------------------------------

TEST_F(SyncBaseTaskTest, ChangeToTheSameValueSendsNothing)
{
    // Seeding puts a value into the mirror without counting a store or marking a change, which is
    // why the checks below can expect zero stores and an empty collection.
    task.Seed(TYPE, GROUP, 7, 42);
    Assign(0, 7);
    task.ChangeParamValueLocked(TYPE, GROUP, 7, 42);
    EXPECT_TRUE(task.sent.empty());
    EXPECT_TRUE(host.moves.empty());
    EXPECT_EQ(task.stores, 0);
    EXPECT_TRUE(task.CollectChanges().empty());
}

// One call has to do four things: store, mark, send a single frame and move the faders showing
// that parameter. Fader 4 shows id 8 and must not appear in the mask.
TEST_F(SyncBaseTaskTest, ChangeStoresMarksSendsOnceAndMovesTheFader)
{
    Assign(2, 7);
    Assign(4, 8);   // another parameter: stays put
    task.ChangeParamValueLocked(TYPE, GROUP, 7, 50);

    EXPECT_EQ(task.GetParamValueLocked(TYPE, GROUP, 7), 50);
    ASSERT_EQ(task.sent.size(), 1u);
    // After the type and group come the id as 00 07 and the value as 00 32, which is 0 * 128 + 50.
    EXPECT_EQ(task.sent[0], (Bytes{ 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, TYPE, GROUP, 0x00, 0x07, 0x00, 0x32, 0xF7 }));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 1u << 2);
    EXPECT_EQ(host.moves[0].position[2], 112);   // 50 * 224 / 100
    EXPECT_EQ(host.lastOwner, &owner);

    const auto changes = task.CollectChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.at({ TYPE, GROUP }), std::vector<int32_t>{ 7 });
    EXPECT_TRUE(task.CollectChanges().empty());   // collected means cleared
}

TEST_F(SyncBaseTaskTest, ChangedBitmapsCollectInAscendingOrder)
{
    // The ids come unsorted and include neighbours and both ends of 0..255, so the ascending
    // result must come from the collection and not from the order of the calls. Storing id + 1
    // gives id 0 the value 1; a 0 would equal what the mirror holds already and would not be
    // marked.
    for (int32_t id : { 200, 3, 9, 8, 255, 0 })
        task.ChangeParamValueLocked(TYPE, GROUP, id, id + 1);
    task.ChangeParamValueLocked(TYPE + 1, 0, 5, 1);
    const auto changes = task.CollectChanges();
    EXPECT_EQ(changes.at({ TYPE, GROUP }), (std::vector<int32_t>{ 0, 3, 8, 9, 200, 255 }));
    EXPECT_EQ(changes.at({ TYPE + 1, 0 }), std::vector<int32_t>{ 5 });
    // A group may still be listed after a collection, but its list of ids must be empty.
    for (const auto& [address, ids] : task.CollectChanges())
        EXPECT_TRUE(ids.empty());
}

// What raises the refresh request, and that one post answers it until the next store.
TEST_F(SyncBaseTaskTest, StoresRaiseOneRefreshUntilItIsPosted)
{
    const Bytes dump = ParamDump(SysEx::MODEL_WREN, 20, { 3, 4 });
    // The order of the rows matters. The second finds the 50 stored by the first, and the repeated
    // link state is a repeat only because the row above it reported state 1.
    const struct { const char* name; std::function<void()> act; bool raised; } cases[] = {
        { "an operator's new value", [&] { task.ChangeParamValueLocked(TYPE, GROUP, 7, 50); }, true },
        { "the value already there", [&] { task.ChangeParamValueLocked(TYPE, GROUP, 7, 50); }, false },
        { "a parameter outside the mirror", [&] { task.ChangeParamValueLocked(TYPE, 9, 7, 50); }, false },
        { "a dump from the device", [&] { task.ParseMidi(dump.data(), static_cast<int>(dump.size())); }, true },
        { "a text", [&] { task.SetParamString(TYPE, GROUP, 30, 33, "ab"); }, true },
        { "the family's own request", [&] { task.RequestParamRefresh(); }, true },
        { "the link's first state", [&] { task.NoteLinkState(1); }, true },
        { "the same link state", [&] { task.NoteLinkState(1); }, false },
        { "the link comes up", [&] { task.NoteLinkState(4); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset for each row, while the task keeps its mirror and link state from
        // the rows before.
        host.refreshes = 0;
        c.act();
        // The return value says whether a request was pending, and the host's counter has to agree
        // with it. The second call shows that posting used the request up.
        EXPECT_EQ(task.PostParamRefresh(), c.raised);
        EXPECT_EQ(host.refreshes, c.raised ? 1 : 0);
        EXPECT_FALSE(task.PostParamRefresh());   // answered
        EXPECT_EQ(host.refreshes, c.raised ? 1 : 0);
    }
}

TEST_F(SyncBaseTaskTest, PeekReadsTheMirrorWithoutTheMutexAndOnlyItsParameters)
{
    task.Seed(TYPE, GROUP, 300, -7);
    // Another thread holds the mutex until the reads are done, or gives up after a while.
    std::atomic<bool> held{ false }, read{ false }, readWhileHeld{ false };
    // Holds the task's mutex while the main thread reads. If a peek waited for the mutex, this
    // wait would run out after five seconds and release it, so the test would fail on
    // readWhileHeld instead of hanging.
    std::thread holder([&] {
        Mutex::Key key(task.GetMutex());
        held = true;
        readWhileHeld = WaitFor([&] { return read.load(); }, 5000);
    });
    // The reads must not begin before the other thread has the mutex, or they would prove nothing
    // about reading while it is held.
    EXPECT_TRUE(WaitFor([&] { return held.load(); }));
    int32_t value = 0;
    EXPECT_TRUE(task.PeekParamValue(TYPE, GROUP, 300, value));
    EXPECT_EQ(value, -7);
    // A marker value: both failing peeks must leave the caller's variable as it was. Id 512 is the
    // first one past a group of 512 parameters, and the other peek names a group that the mirror
    // does not have.
    value = 5;
    EXPECT_FALSE(task.PeekParamValue(TYPE, GROUP, 512, value));
    EXPECT_FALSE(task.PeekParamValue(TYPE, GROUP + 1, 0, value));
    EXPECT_EQ(value, 5);
    read = true;
    // Joining comes before the last check because the holder writes readWhileHeld after its wait
    // ends. It also keeps the thread from outliving the local flags it refers to.
    holder.join();
    EXPECT_TRUE(readWhileHeld);
}

TEST_F(SyncBaseTaskTest, FaderMaskKeepsTheMovingFaderStill)
{
    Assign(0, 7);
    Assign(1, 7);
    // This variant of the change call leaves locking to the caller, unlike the Locked one used in
    // the other tests.
    Mutex::Key key(task.GetMutex());
    // The last argument names the faders that may be moved. 0xFFFF without bit 0 is 0xFFFE, so of
    // the two faders on id 7 only fader 1 follows, giving the mask 1 << 1.
    task.ChangeParamValue(TYPE, GROUP, 7, 100, static_cast<uint16_t>(0xFFFF & ~1u));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 1u << 1);
}

// ---- incoming messages ---------------------------------------------------------------------------

TEST_F(SyncBaseTaskTest, DumpFrom250StoresUpTo255Only)
{
    // Ten values 1..10 for ids 250..259, so id 250 gets 1 and id 255 gets 6, which is the id minus
    // 249. The group itself holds 512 parameters, so the stop at 255 comes from the handling of
    // dumps and not from the size of the mirror.
    std::vector<int32_t> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(i + 1);
    const Bytes m = ParamDump(SysEx::MODEL_WREN, 250, values);
    Mutex::Key key(task.GetMutex());
    task.DispatchSysEx(m.data(), static_cast<int>(m.size()));
    for (int32_t id = 250; id <= 255; ++id)
        EXPECT_EQ(task.GetParamValue(TYPE, GROUP, id), id - 249) << id;
    for (int32_t id = 256; id < 260; ++id)
        EXPECT_EQ(task.GetParamValue(TYPE, GROUP, id), 0) << id;
    // Six stores are ids 250 to 255. The remaining four values of the dump are dropped without a
    // mark.
    EXPECT_EQ(task.stores, 6);
    EXPECT_EQ(task.CollectChanges().at({ TYPE, GROUP }), (std::vector<int32_t>{ 250, 251, 252, 253, 254, 255 }));
}

TEST_F(SyncBaseTaskTest, DumpStoresOnlyChangedValuesAndMovesFaders)
{
    // Id 11 already holds the 5 that the dump brings, so it is neither marked nor stored anew,
    // while its neighbours 10 and 12 are.
    task.Seed(TYPE, GROUP, 11, 5);
    Assign(3, 12);
    Assign(5, 40);   // outside the dump
    const Bytes m = ParamDump(SysEx::MODEL_WREN, 10, { 1, 5, -1 });
    task.ParseMidi(m.data(), static_cast<int>(m.size()));
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 10), 1);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 12), -1);   // 7F 7F is -1
    EXPECT_EQ(task.CollectChanges().at({ TYPE, GROUP }), (std::vector<int32_t>{ 10, 12 }));
    ASSERT_EQ(host.moves.size(), 1u);
    // Three values arrive in one dump but only fader 3 shows one of them. It is sent a move
    // although both the old value 0 and the clamped -1 stand for position 0.
    EXPECT_EQ(host.moves[0].mask, 1u << 3);
    EXPECT_EQ(host.moves[0].position[3], 0);   // -1 clamped into 0..100
}

TEST_F(SyncBaseTaskTest, DispatcherIgnoresOtherFamiliesAndShortDumps)
{
    // Each frame departs from an acceptable one in one respect: the model byte, a value cut to one
    // byte, the maker's last byte, or 0x7E right after F0. The stores counter must stay at zero
    // through all the rows.
    const struct { const char* name; Bytes m; } cases[] = {
        { "another model", ParamDump(SysEx::MODEL_FINCH, 1, { 9 }) },
        { "no value", { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, TYPE, GROUP, 0x00, 0x01, 0x09, 0xF7 } },
        { "another maker", { 0xF0, 0x00, 0x3C, 0x22, 0x10, 0x4F, 0x22, TYPE, GROUP, 0x00, 0x01, 0x00, 0x09, 0xF7 } },
        { "universal", { 0xF0, 0x7E, 0x3C, 0x21, 0x10, 0x4F, 0x22, TYPE, GROUP, 0x00, 0x01, 0x00, 0x09, 0xF7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.ParseMidi(c.m.data(), static_cast<int>(c.m.size()));
        EXPECT_EQ(task.stores, 0);
    }
}

// A family that counts which handler each command reaches.
class HandlerTask : public FakeMirrorTask {
public:
    using FakeMirrorTask::FakeMirrorTask;
    // Holds one label per handler call, in order of arrival. The labels 8 to 20 are this test's
    // own numbering and not command bytes.
    std::vector<int> calls;

protected:
    // The overrides record and do not call the base, so the bare frames of the test, which carry
    // no data after the command, are never parsed as real contents.
    void ParseSysExPresetData(const uint8_t*, int) override { calls.push_back(8); }
    void ParseSysExPresetHeader(const uint8_t*, int) override { calls.push_back(9); }
    void ParseSysExHeaderRangeEnd(const uint8_t*, int) override { calls.push_back(10); }
    void ParseSysExMediaStatus(const uint8_t*, int) override { calls.push_back(11); }
    void ParseSysExMediaResult(const uint8_t*, int) override { calls.push_back(12); }
    void ParseSysExCmd2E(const uint8_t*, int) override { calls.push_back(13); }
    void ParseSysExBankInfo(const uint8_t*, int) override { calls.push_back(14); }
    void ParseSysExPresetText(const uint8_t*, int) override { calls.push_back(15); }
    void ParseSysExCmd2F(const uint8_t*, int) override { calls.push_back(16); }
    void ParseSysExParamData(const uint8_t*, int) override { calls.push_back(17); }
    void ParseSysExMeterData(const uint8_t*, int) override { calls.push_back(18); }
    void ParseSysExCmd55(const uint8_t*, int) override { calls.push_back(19); }
    void ParseSysExCmd56(const uint8_t*, int) override { calls.push_back(20); }
};

TEST_F(SyncBaseTaskTest, DispatcherReachesTheHandlerOfEachCommand)
{
    HandlerTask handlers(&owner, 0x00, SysEx::MODEL_MAINFRAME);
    // Listed in the order of the handler labels, so a command routed to the wrong handler shows up
    // as a wrong number at its place. The last two, 0x24 and 0x10, reach no handler: fifteen
    // commands give thirteen calls.
    const int commands[] = { 0x20, 0x21, 0x28, 0x2C, 0x2D, 0x2E, 0x29, 0x23, 0x2F, 0x22, 0x2A, 0x55, 0x56, 0x24, 0x10 };
    for (int command : commands) {
        const Bytes m = { 0xF0, 0x00, 0x3C, 0x21, 0x05, SysEx::MODEL_MAINFRAME, static_cast<uint8_t>(command), 0xF7 };
        handlers.DispatchSysEx(m.data(), static_cast<int>(m.size()));
    }
    EXPECT_EQ(handlers.calls, (std::vector<int>{ 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }));
}

// ---- text parameters -------------------------------------------------------------------------------

TEST_F(SyncBaseTaskTest, ParamStringStopsAtZeroAndAt255)
{
    // The codes of 'H' and 'i', a terminating zero, and '!'. Reading 0..3 stops at the zero and
    // gives "Hi". The last id is included in the range, so 3..3 still yields one character.
    const int32_t values[] = { 72, 105, 0, 33 };
    for (int i = 0; i < 4; ++i)
        task.Seed(TYPE, GROUP, i, values[i]);
    EXPECT_EQ(task.GetParamString(TYPE, GROUP, 0, 3), "Hi");
    EXPECT_EQ(task.GetParamString(TYPE, GROUP, 3, 3), "!");
    task.Seed(TYPE, GROUP, 255, 'A');
    // Id 256 really holds a character, so the result "A" shows that the read ends at id 255
    // although the caller asked for ids up to 300.
    task.Seed(TYPE, GROUP, 256, 'B');
    EXPECT_EQ(task.GetParamString(TYPE, GROUP, 255, 300), "A");
}

TEST_F(SyncBaseTaskTest, SetParamStringStoresPaddingAndSends)
{
    task.SetParamString(TYPE, GROUP, 10, 14, "abc");
    EXPECT_EQ(task.GetParamString(TYPE, GROUP, 10, 14), "abc");
    // Ids 13 and 14 held 0 already and are marked all the same: a text marks its whole range,
    // unlike the change path, which skips equal values.
    EXPECT_EQ(task.CollectChanges().at({ TYPE, GROUP }), (std::vector<int32_t>{ 10, 11, 12, 13, 14 }));
    for (int32_t id = 13; id <= 14; ++id)
        EXPECT_EQ(task.GetParamValue(TYPE, GROUP, id), 0);
    ASSERT_EQ(task.sent.size(), 1u);
    // Five ids are stored, but the frame carries four values: the three letters and one zero that
    // ends the text. The padding of id 14 stays in the mirror.
    EXPECT_EQ(task.sent[0], (Bytes{ 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, TYPE, GROUP, 0x00, 0x0A,
                                    0x00, 'a', 0x00, 'b', 0x00, 'c', 0x00, 0x00, 0xF7 }));
}

// ---- locked senders and decoders -----------------------------------------------------------------

TEST_F(SyncBaseTaskTest, LockedSendersLogAndSend)
{
    SysLogCapture log;
    EXPECT_TRUE(task.PresetCommand(1, 129, 3, 7));
    EXPECT_TRUE(task.MediaCommand(1, 2, 3, 4, "abc", 3));
    EXPECT_TRUE(task.SendCmdS(2, 500));
    EXPECT_TRUE(task.SendCmdT(9, 0));
    ASSERT_EQ(task.sent.size(), 4u);
    // Index 6 is the command byte, behind F0, three maker bytes, the unit and the model.
    EXPECT_EQ(task.sent[0][6], 'L');
    // Each name byte is sent as two nibbles, so 'a' (0x61) becomes 06 01. The 0x5A behind them is
    // the checksum, and it brings the sum of the name bytes to a multiple of 128: 97 + 98 + 99 +
    // 90 = 384.
    EXPECT_EQ(task.sent[1], (Bytes{ 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x4D, 0x01, 0x02, 0x03, 0x04,
                                    0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5A, 0xF7 }));
    EXPECT_EQ(task.sent[2][6], 'S');
    EXPECT_EQ(task.sent[3][6], 'T');
    // Four frames were sent but just two lines logged: the preset and media commands write one
    // each, and the S and T commands write none.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "MIDI out: Preset Command - Typ: 1, No: 129, Cmd: 3");
    EXPECT_EQ(log.Lines()[1], "MIDI out: Media Command - Typ: 2, Cmd: 3, Name: abc");

    // Makes the fake link report failure from here on.
    task.sendResult = false;
    EXPECT_FALSE(task.SendCmdO(1));   // a failed send is the builder's result
}

TEST_F(SyncBaseTaskTest, MediaNameLongerThanTheBufferIsRefused)
{
    SysLogCapture log;
    const std::string name93(93, 'n');
    const std::string name94(94, 'n');
    EXPECT_TRUE(task.MediaCommand(0, 0, 0, 0, name93.c_str(), 93));
    ASSERT_EQ(task.sent.size(), 1u);
    // Seven header bytes, four arguments, the checksum and F7 make 13, and each name byte takes
    // two more, so 93 characters give 199 bytes. With 94 the frame would need 201.
    EXPECT_EQ(task.sent[0].size(), 13u + 2 * 93);
    EXPECT_FALSE(task.MediaCommand(0, 0, 0, 0, name94.c_str(), 94));
    // The count is still one: an oversized name is turned down before a frame goes out, rather
    // than being cut short.
    EXPECT_EQ(task.sent.size(), 1u);
}

TEST_F(SyncBaseTaskTest, BankDataFrame)
{
    const uint8_t data[] = { 0xAB, 0x01 };
    EXPECT_TRUE(task.SendBankData(1, 200, data, 2));
    ASSERT_EQ(task.sent.size(), 1u);
    // Two data bytes take four bytes on the line, with twelve more around them, making 16. The
    // negative length below must be refused, not used in this sum.
    EXPECT_EQ(task.sent[0].size(), 2u * 2 + 12);
    EXPECT_FALSE(task.SendBankData(1, 200, data, -1));
}

TEST_F(SyncBaseTaskTest, UnpackReportsSizeAndChecksumErrors)
{
    SysLogCapture log;
    // Three bytes packed as six nibbles plus a checksum, so a destination of 3 needs a source of
    // exactly 2 * 3 + 1 = 7 bytes. The second array differs only in its checksum, which is one too
    // high.
    const uint8_t good[] = { 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5A };
    const uint8_t badSum[] = { 0x06, 0x01, 0x06, 0x02, 0x06, 0x03, 0x5B };
    // Filled with a marker so that the check after the two failures can tell that the destination
    // was not written before the checksum was verified.
    uint8_t dst[3] = { 0xEE, 0xEE, 0xEE };
    EXPECT_FALSE(SyncBaseTask::UnpackSysExBinary(dst, 3, good, 6));
    EXPECT_FALSE(SyncBaseTask::UnpackSysExBinary(dst, 3, badSum, 7));
    EXPECT_EQ(dst[0], 0xEE);
    EXPECT_TRUE(SyncBaseTask::UnpackSysExBinary(dst, 3, good, 7));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dst), 3), "abc");
    ASSERT_EQ(log.Lines().size(), 2u);
    // The logged sizes count nibbles without the checksum: three destination bytes need 6, and a
    // source length of 6 leaves 5.
    EXPECT_EQ(log.Lines()[0], "Binary size error: dst 6, src 5");
    EXPECT_EQ(log.Lines()[1], "Binary sum error: size 6");
}

// Taking the request also clears it, so one resync leads to one parameter request however many
// passes follow.
TEST_F(SyncBaseTaskTest, ResyncIsTakenOnce)
{
    EXPECT_FALSE(task.TakeResync());
    task.RequestResync();
    EXPECT_TRUE(task.TakeResync());
    EXPECT_FALSE(task.TakeResync());
}

// ---- fader scaling --------------------------------------------------------------------------------

TEST(SyncBaseTaskScaling, ToFaderPosition)
{
    // Division cuts off the fraction. In the reversed range, 10 lies 90 steps from the start 100,
    // and 90 * 224 / 100 = 201.6 becomes 201. The degenerate range has a span of zero and must not
    // be divided by. The widest range has a span of 4294967295, which does not fit a signed 32-bit
    // number.
    const struct { const char* name; int32_t value, a, b; int position; } cases[] = {
        { "top of 0..100", 100, 0, 100, 224 },
        { "middle of 0..100", 50, 0, 100, 112 },
        { "top of 0..1000: 1000 * 225 / 1001", 1000, 0, 1000, 224 },
        { "bottom of 0..1000", 0, 0, 1000, 0 },
        { "reversed range", 10, 100, 0, 201 },
        { "degenerate range", 7, 7, 7, 0 },
        { "span 224 exactly", 224, 0, 224, 224 },
        { "span 225", 225, 0, 225, 224 },
        { "negative range", -50, -100, 0, 112 },
        { "below the range clamps", -5, 0, 100, 0 },
        { "above the range clamps", 150, 0, 100, 224 },
        { "widest 32-bit range", INT32_MAX, INT32_MIN, INT32_MAX, 224 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncBaseTask::ScaleToFaderPosition(c.value, c.a, c.b), c.position);
    }
}

TEST(SyncBaseTaskScaling, FromFaderPosition)
{
    // The way back has cases of its own. For 0..1000 the middle is 112 * 1000 / 224 = 500 exactly,
    // where 112 * 1001 / 225 would give 498. Positions outside 0..224 are brought to the nearer
    // end first, so 300 reads as the top and -3 as the bottom.
    const struct { const char* name; int position; int32_t a, b; int32_t value; } cases[] = {
        { "top of 0..100: 224 * 101 / 225", 224, 0, 100, 100 },
        { "middle of 0..1000", 112, 0, 1000, 500 },
        { "top of 0..1000", 224, 0, 1000, 1000 },
        { "reversed range, bottom", 0, 100, 0, 100 },
        { "reversed range, top", 224, 100, 0, 0 },
        { "degenerate range", 100, 5, 5, 5 },
        { "position past the top", 300, 0, 100, 100 },
        { "negative position", -3, 0, 100, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncBaseTask::ScaleFromFaderPosition(c.position, c.a, c.b), c.value);
    }
    // Every position of a small range lands inside it, and every value of 0..224 comes back.
    for (int p = 0; p <= FADER_MAX; ++p) {
        // The range 0..224 has as many values as there are positions, so going there and back must
        // return the same position without a rounding loss.
        EXPECT_EQ(SyncBaseTask::ScaleToFaderPosition(SyncBaseTask::ScaleFromFaderPosition(p, 0, 224), 0, 224), p);
        const int32_t v = SyncBaseTask::ScaleFromFaderPosition(p, -10, 10);
        EXPECT_GE(v, -10);
        EXPECT_LE(v, 10);
    }
}

TEST(SyncBaseTaskScaling, FromJoystickAndControllerValues)
{
    // The stick's range runs from -32767 to 32767, a span of 65534, with 0 in the middle. For the
    // wide range, 65534 * 100000 is about 6.5 billion, more than 32 bits hold, so a 32-bit product
    // would come out wrong.
    const struct { const char* name; int position; int32_t a, b; int32_t value; } cases[] = {
        { "full left", -32767, 0, 100, 0 },
        { "centre", 0, 0, 100, 50 },
        { "full right", 32767, 0, 100, 100 },
        { "reversed", 32767, 100, 0, 0 },
        { "wide range", 32767, 0, 100000, 100000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncBaseTask::ScaleFromJoystick(c.position, c.a, c.b), c.value);
    }
    // Controller 64 is the centre, with 63 steps up to 127, so one step is 32767 / 63, cut to 520.
    // Controller 0 lies 64 steps below the centre and would come to -33287. It is held at -32767,
    // the same as controller 1.
    const struct { uint8_t controller; int16_t position; } mapping[] = {
        { 64, 0 }, { 127, 32767 }, { 0, -32767 }, { 1, -32767 }, { 65, 520 }, { 63, -520 },
    };
    for (const auto& m : mapping) {
        SCOPED_TRACE(m.controller);
        EXPECT_EQ(SyncBaseTask::JoystickPositionFromController(m.controller), m.position);
    }
}

// ---- fader mirror -----------------------------------------------------------------------------------

TEST_F(SyncBaseTaskTest, WindowFaderMovesWithinItsWindow)
{
    // The window is the full width, so 20 around 50 reaches from 40 to 60. Around 95 it would
    // reach 105 and around 3 it would reach -7, but the parameter's own range of 0..100 still
    // limits the result.
    const struct { const char* name; int32_t centre; uint8_t position; int32_t value; } cases[] = {
        { "top of the window", 50, 224, 60 },
        { "bottom of the window", 50, 0, 40 },
        { "middle stays", 50, 112, 50 },
        { "near the top the range still caps it", 95, 224, 100 },
        { "near the bottom", 3, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.Seed(TYPE, GROUP, 7, c.centre);
        // The fader is released first because applying the same assignment again moves nothing.
        // Without this step the later rows would not centre the window on their newly seeded
        // value.
        FaderAssignment none;
        task.SetFaderAssign(0, none);
        task.ApplyFaderAssigns();
        host.moves.clear();
        FaderAssignment a;
        a.address = { TYPE, GROUP, 7 };
        a.window = 20;
        task.SetFaderAssign(0, a);
        task.ApplyFaderAssigns();
        ASSERT_EQ(host.moves.size(), 1u);
        EXPECT_EQ(host.moves[0].position[0], 112);   // a window fader starts in the middle
        host.moves.clear();
        task.sent.clear();

        MoveFader(0, c.position);
        EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 7), c.value);
        // The middle position gives back the value already held, so nothing may be sent for it.
        // The other rows send one frame each.
        EXPECT_EQ(task.sent.size(), c.value == c.centre ? 0u : 1u);
        EXPECT_TRUE(host.moves.empty());   // the moving fader is not moved back
    }
}

// A recall, a read reply or a block stores values without the change path, and a fader may be
// given a parameter before its value has come: at the next pass every fader whose parameter now
// holds another value than the one it was put at goes there, in one move, and only those.
TEST_F(SyncBaseTaskTest, FadersFollowValuesThatArriveWithoutAChange)
{
    // Stores a value directly under the mutex, as incoming data would be stored. No fader moves
    // until the next pass notices the difference.
    const auto store = [&](int32_t id, int32_t value) {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(TYPE, GROUP, id, value);
    };
    const auto pass = [&] {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
    };
    Assign(0, 7);
    Assign(1, 7, 20);   // a window fader: centred on the new value
    Assign(2, 8);
    store(7, 50);
    store(9, 30);   // no fader shows it
    pass();
    ASSERT_EQ(host.moves.size(), 1u);
    // Faders 0 and 1 show the changed id 7 and share one move. Fader 2 stays out because id 8 did
    // not change, and id 9 has no fader yet.
    EXPECT_EQ(host.moves[0].mask, 0x03u);
    EXPECT_EQ(host.moves[0].position[0], 112);   // 50 * 224 / 100
    EXPECT_EQ(host.moves[0].position[1], 112);
    host.moves.clear();
    pass();
    EXPECT_TRUE(host.moves.empty());   // placed once, nothing changed since
    // The pass above centred the window on 50, so the top of a window 20 wide is 60.
    MoveFader(1, 224);                 // the window now ends at 60
    EXPECT_EQ(task.GetParamValueLocked(TYPE, GROUP, 7), 60);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 0x01u);   // the other fader of 7 follows; the moved one stays
    host.moves.clear();

    // Fader 2 now shows 9 (30, placed at once); the value of 9 then changes again.
    Assign(2, 9);
    store(9, 75);
    pass();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 0x04u);
    EXPECT_EQ(host.moves[0].position[2], 168);   // 75 * 224 / 100
    host.moves.clear();

    // A stored value that is the one already shown moves nothing.
    store(9, 75);
    pass();
    EXPECT_TRUE(host.moves.empty());
}

TEST_F(SyncBaseTaskTest, WholeRangeAndListFaders)
{
    // The third number is the length of a list, and with it the fader works on list positions
    // instead of values. The top is position 4, value 40, and the middle is position 2, value 20.
    owner.scales[{ TYPE, GROUP, 9 }] = { 0, 0, 5 };   // a list of five values 0, 10, ..., 40
    Assign(0, 8);
    Assign(1, 9);
    MoveFader(0, 224);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 8), 100);
    MoveFader(1, 224);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 9), 40);
    MoveFader(1, 112);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 9), 20);

    host.moves.clear();
    task.ChangeParamValueLocked(TYPE, GROUP, 9, 30);
    ASSERT_EQ(host.moves.size(), 1u);
    // Value 30 is turned back into its list position before scaling: 3 * 224 / 4 = 168.
    EXPECT_EQ(host.moves[0].position[1], 168);   // list position 3 of 0..4
}

TEST_F(SyncBaseTaskTest, ApplyingAnUnchangedAssignmentMovesNothing)
{
    Assign(0, 7);
    FaderAssignment same;
    same.address = { TYPE, GROUP, 7 };
    task.SetFaderAssign(0, same);
    task.ApplyFaderAssigns();
    EXPECT_TRUE(host.moves.empty());
    // The pending mask was cleared: a second apply does not even look.
    task.ApplyFaderAssigns();
    EXPECT_TRUE(host.moves.empty());
    // RefreshFaders repositions every parameter fader in one frame.
    Assign(3, 8);
    // Unlike applying assignments, this moves the faders whether or not something changed, so both
    // assigned ones appear in a single mask.
    task.RefreshFaders();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, (1u << 0) | (1u << 3));
}

TEST_F(SyncBaseTaskTest, FaderWithoutGroupSitsAtZeroAndIgnoresMoves)
{
    FaderAssignment a;
    // Neither the owner nor the mirror has this group. The fader is still sent to position 0, so
    // it does not keep standing at the place of an earlier parameter.
    a.address = { 9, 9, 1 };
    task.SetFaderAssign(0, a);
    task.ApplyFaderAssigns();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].position[0], 0);
    MoveFader(0, 200);
    EXPECT_TRUE(task.sent.empty());
}

// A range that came out inverted (a maximum following another parameter below its minimum)
// neither places the fader nor turns a move into a value.
TEST_F(SyncBaseTaskTest, InvertedRangeIsNeverClampedIntoNorSent)
{
    // Minimum 60, maximum 20, and -1 for no list. The seeded 45 lies between the two, so a clamp
    // in either direction would be seen as a changed value.
    owner.scales[{ TYPE, GROUP, 8 }] = { 60, 20, -1 };
    task.Seed(TYPE, GROUP, 8, 45);
    FaderAssignment a;
    a.address = { TYPE, GROUP, 8 };
    task.SetFaderAssign(0, a);
    task.ApplyFaderAssigns();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].position[0], 0);
    for (const uint8_t position : { 0, 112, 224 }) {
        SCOPED_TRACE(static_cast<int>(position));
        MoveFader(0, position);
        EXPECT_TRUE(task.sent.empty());
        EXPECT_EQ(task.GetParamValueLocked(TYPE, GROUP, 8), 45);
    }

    // The scale is changed without assigning the fader again, so the next move has to ask the
    // owner for the range afresh. Position 224 then gives the new maximum of 60.
    owner.scales[{ TYPE, GROUP, 8 }] = { 20, 60, -1 };   // the range comes right again
    MoveFader(0, 224);
    ASSERT_EQ(task.sent.size(), 1u);
    EXPECT_EQ(task.GetParamValueLocked(TYPE, GROUP, 8), 60);
}

TEST_F(SyncBaseTaskTest, NonParameterFaderAndTouch)
{
    FaderAssignment own;
    // This address does not belong to a device parameter, so the fader's range comes from the
    // assignment itself and its value is fetched with GetFaderValue instead of being stored in the
    // mirror.
    own.address = { 0x80, 0, 0 };
    own.minimum = -10;
    own.maximum = 10;
    task.SetFaderAssign(2, own);
    task.ApplyFaderAssigns();
    EXPECT_TRUE(host.moves.empty());   // not a device parameter: not positioned by the mirror

    MoveFader(2, 224);
    int32_t value = 0;
    EXPECT_TRUE(task.GetFaderValue(2, value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(task.GetFaderValue(2, value));   // the moved flag was cleared
    MoveFader(2, 224);
    EXPECT_FALSE(task.GetFaderValue(2, value));   // the same value again is no move

    // Setting the value from the program does move the fader: 0 lies 10 steps into a span of 20,
    // and 10 * 224 / 20 = 112.
    task.SetFaderValue(2, 0);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].mask, 1u << 2);
    EXPECT_EQ(host.moves[0].position[2], 112);

    FaderState touch;
    // One mask says which faders' touch changed and the other gives the new state. The task
    // reports a change once for each fader, so the second query of fader 4 fails, as does the
    // query of fader 3, which never changed.
    touch.touchChanged = 1u << 4;
    touch.touched = 1u << 4;
    host.pendingStates.push_back(touch);
    {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
    }
    bool touched = false;
    EXPECT_TRUE(task.GetFaderTouch(4, touched));
    EXPECT_TRUE(touched);
    EXPECT_FALSE(task.GetFaderTouch(4, touched));
    EXPECT_FALSE(task.GetFaderTouch(3, touched));
}

// ---- joystick ---------------------------------------------------------------------------------------

TEST_F(SyncBaseTaskTest, JoystickControllersPublishPositionsAndToggleTheSwitch)
{
    UseJoystickOnChannel5();
    task.RefreshJoystickSetup();
    EXPECT_EQ(task.GetJoystickActiveMask(), 1u);

    // One status byte serves several controller pairs (running status), until 0xB4 switches to
    // channel 4. Controllers 80 and 81 are X and Y, and 82 is the switch. The switch flips on each
    // message whatever its value, so 0, 127 and 64 give on, off, on.
    const Bytes stream = { 0xB5, 80, 127, 81, 0, 82, 0, 82, 127, 82, 64, 80, 127, 0xB4, 80, 64 };
    task.ParseMidi(stream.data(), static_cast<int>(stream.size()));
    ASSERT_EQ(host.published.size(), 5u);   // X, Y, three switch toggles; the repeated X is no change
    EXPECT_EQ(host.published[0].x, 32767);
    EXPECT_EQ(host.published[1].y, -32767);
    EXPECT_EQ(host.published[2].grabSwitch, 1);
    EXPECT_EQ(host.published[3].grabSwitch, 0);
    EXPECT_EQ(host.published[4].grabSwitch, 1);
    EXPECT_EQ(task.GetJoystickStateCopy().x, 32767);   // channel 4 changed nothing
}

TEST_F(SyncBaseTaskTest, JoystickSetupForAnotherSlotLeavesThisTaskAlone)
{
    owner.slot = 1;
    JoystickSetup setup;
    setup.enabled = 1;
    setup.slot = 2;
    host.SetSetup(setup);
    task.RefreshJoystickSetup();
    EXPECT_EQ(task.GetJoystickActiveMask(), 0u);
    const Bytes stream = { 0xB0, 80, 127, 82, 1 };
    task.ParseMidi(stream.data(), static_cast<int>(stream.size()));
    EXPECT_TRUE(host.published.empty());

    // The slot now matches, which leaves the enabled value of 2 as the sole reason for the
    // joystick to stay inactive.
    setup.slot = 1;
    setup.enabled = 2;   // only 1 counts as enabled
    host.SetSetup(setup);
    task.RefreshJoystickSetup();
    EXPECT_EQ(task.GetJoystickActiveMask(), 0u);
}

TEST_F(SyncBaseTaskTest, PollJoystickMovesTheAssignedParameters)
{
    JoystickAssign assign;
    assign.type = TYPE;
    assign.group = GROUP;
    assign.xId = 20;
    assign.yId = 21;
    // The Y parameter is a list of five, so full deflection selects position 4, value 40. X keeps
    // the plain range and reaches 100.
    owner.scales[{ TYPE, GROUP, 21 }] = { 0, 0, 5 };
    task.SetJoystickAssign(0, &assign);
    Assign(0, 20);

    auto poll = [&](int16_t x, int16_t y, uint8_t grab) {
        host.joystick.x = x;
        host.joystick.y = y;
        host.joystick.grabSwitch = grab;
        // PollJoystick looks at the state only when this count differs from the one it saw last,
        // so each simulated stick event has to raise it.
        ++host.joystick.changeCount;
        Mutex::Key key(task.GetMutex());
        task.PollJoystick();
    };
    poll(32767, 0, 0);   // switch off: nothing
    EXPECT_TRUE(task.sent.empty());
    poll(32767, 32767, 1);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 20), 100);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 21), 40);
    EXPECT_EQ(task.sent.size(), 2u);
    // Both axes sent a frame, but only the X parameter has a fader, which goes to its top
    // position.
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].position[0], 224);

    // The same change count again: nothing is read.
    {
        Mutex::Key key(task.GetMutex());
        host.joystick.x = -32767;
        task.PollJoystick();
    }
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 20), 100);

    // A null assignment clears the slot, so the following stick move, although grabbed and newly
    // counted, changes no value.
    task.SetJoystickAssign(0, nullptr);
    poll(-32767, -32767, 1);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 20), 100);
}

// The root's grab switch set on screen between two of the task's passes is the one the stick
// works with: a stick move keeps it, and the stick's switch flips it rather than the task's copy.
TEST_F(SyncBaseTaskTest, AGrabSetOnScreenBeforeAStickMoveIsKept)
{
    UseJoystickOnChannel5();
    JoystickAssign assign;
    assign.type = TYPE;
    assign.group = GROUP;
    assign.xId = 20;
    assign.yId = 21;
    task.SetJoystickAssign(0, &assign);
    // Follows the order of a running task's pass: take over the setup, parse what came in, then
    // act on the joystick state. Parsing before the setup is taken would ignore the controllers.
    auto pass = [&](const Bytes& stream) {
        Mutex::Key key(task.GetMutex());
        task.RefreshJoystickSetup();
        task.ParseMidi(stream.data(), static_cast<int>(stream.size()));
        task.PollJoystick();
    };
    // Changes the shared joystick state under the host's lock and raises the count, as a change
    // made on screen would, without telling the task.
    auto onScreen = [&](uint8_t grab) {
        std::lock_guard<std::mutex> hold(host.lock);
        host.joystick.grabSwitch = grab;
        ++host.joystick.changeCount;
    };
    // An empty pass takes over the joystick setup first, so the task already has its own copy of
    // the state when the screen changes the switch.
    pass({});

    onScreen(1);
    pass({0xB5, 80, 127});   // X to the right end
    EXPECT_EQ(host.joystick.grabSwitch, 1) << "the latch is kept";
    EXPECT_EQ(host.joystick.x, 32767);
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 20), 100) << "the grabbed stick moved the parameter";

    onScreen(0);
    // The screen has released the switch while the task last saw it grabbed. Flipping the shared
    // state gives 1; flipping the task's old copy would give 0.
    pass({0xB5, 82, 127});   // the stick's switch
    EXPECT_EQ(host.joystick.grabSwitch, 1) << "flipped from the released switch";
    pass({0xB5, 80, 0});     // X to the left end
    // Controller 0 is the left end, so the value falls from 100 to 0. This also shows that the
    // flipped switch is in effect, since a released stick would change nothing.
    EXPECT_EQ(task.GetParamValue(TYPE, GROUP, 20), 0);
}

}  // namespace

}  // namespace SyncBaseTaskTestLocal
