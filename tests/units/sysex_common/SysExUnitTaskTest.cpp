// The rules of the System-Exclusive unit task with the Wren's record, driven step by step on the
// manual clock: the parameter mirror over the preset images, the request stages, the bank
// directory and the answers to preset and media commands.
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"
#include "platform/posix/TickClock.h"
#include "tests/comm/SyncTestKit.h"
#include "tests/support/TestPaths.h"
#include "tests/units/sysex_common/SysExUnitKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SysExUnitTaskTestLocal {

namespace {

using namespace sysexkit;
using sysexkit::Bytes;

// The lines a script of tests/sim prints for `arguments` (run with Debian's python3).
std::vector<std::string> RunScript(const std::string& script, const std::string& arguments, const std::string& input = "")
{
    // std::system returns just a status, so both the input and the output of the script pass
    // through files in a temporary directory.
    testpaths::TempDir dir;
    const std::string path = (testpaths::SourceDir() / "tests/sim" / script).string();
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(in) << input;
    // The -B option keeps Python from writing bytecode caches into the source tree. The arguments
    // stay unquoted so that the shell splits them into words.
    const std::string command = "/usr/bin/python3 -B '" + path + "' " + arguments + " < '" + in + "' > '" + out + "'";
    std::vector<std::string> lines;
    // A failing script gives an empty list. The callers assert on the number of lines, so the
    // failure shows in the test and is not taken for agreement.
    if (std::system(command.c_str()) != 0)
        return lines;
    std::ifstream f(out);
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

// Reads hex bytes separated by white space. Leading blanks are skipped, which the "raw" lines of
// the meter scenarios need, and text that is not hex makes std::stoi throw.
Bytes FromHex(const std::string& text)
{
    Bytes b;
    std::istringstream in(text);
    for (std::string byte; in >> byte;)
        b.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
    return b;
}

// Byte i is (i * step + start) mod 256. With step 37 and start 11, byte 31 is 1158 mod 256 = 134.
// An odd step runs through 256 different values before it repeats, so a read from a neighbouring
// offset gives a wrong value.
Bytes Pattern(size_t size, int step, int start)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>((static_cast<int>(i) * step + start) & 0xFF);
    return b;
}

// The fixture drives the task by hand: Feed delivers what the unit would send, Step makes one
// pass, and task.sent collects the requests that result.
class SysExUnitTaskTest : public ::testing::Test {
protected:
    SysExUnitTaskTest() : task(&ball) {}

    // Resync and the first step: the stage-0 requests go out.
    void StartStages()
    {
        task.RequestResync();
        Step();
    }
    // One linked pass, which takes the time first.
    void Step()
    {
        // The key covers both calls, and the time is set before the step because the step's timers
        // are measured against it.
        Mutex::Key key(task.GetMutex());
        task.SetNow(clock.Milliseconds());
        task.SyncStep();
    }
    int Stage()
    {
        Mutex::Key key(task.GetMutex());
        return task.GetRequestStage();
    }
    // Reads through the call that takes the lock itself, so unlike Set it is used without holding
    // the key.
    int32_t Value(uint8_t type, uint8_t group, int32_t id) { return task.GetParamValueLocked(type, group, id); }
    void Set(uint8_t type, uint8_t group, int32_t id, int32_t value)
    {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(type, group, id, value);
    }
    // Taking the marks also clears them. Tests call this once at the start to drop older marks and
    // then see just their own.
    std::vector<ParamAddress> Changes()
    {
        std::vector<ParamAddress> out;
        task.TakeParamChanges(out);
        return out;
    }
    static bool Has(const std::vector<ParamAddress>& changes, uint8_t type, uint8_t group, int32_t id)
    {
        for (const ParamAddress& a : changes)
            if (a.type == type && a.group == group && a.id == id)
                return true;
        return false;
    }
    // Runs stages 0 and 1 with images of zeros; the bank stages follow.
    void PassEditPresets()
    {
        // The system image must come first: stage 0 waits for it and stage 1 for the engine image.
        // The engine image also triggers the request for bank 0, which the closing TakeSent throws
        // away, so later request lists begin with bank 1.
        StartStages();
        task.Feed(PresetData(0, 0, Bytes(176, 0)));
        task.Feed(PresetData(1, 0, Bytes(512, 0)));
        task.TakeSent();
    }
    // The bank numbers of the 'I' requests sent since the last take.
    std::vector<int> BankRequests()
    {
        // Such a request has 11 bytes: seven up to the command, the kind, a 14-bit number in two
        // bytes and F7. Byte 8 is the upper half of the number, which is the bank: 33 * 128 + 1
        // gives 33.
        std::vector<int> banks;
        for (const Bytes& m : task.sent)
            if (m.size() == 11 && m[6] == 'I')
                banks.push_back(m[8]);
        task.sent.clear();
        return banks;
    }

    // The order of the members matters: the manual clock is in place before the ball and the task
    // exist, and the task, which holds a pointer to the ball, is destroyed first.
    ScopedManualClock clock;
    UnitBall ball;
    RecordingWren task;
};

TEST_F(SysExUnitTaskTest, ReadsEveryLayoutRowAtItsEnds)
{
    // Words are read high byte first. System word 0 lies at bytes 112 and 113, which hold 59 and
    // 96 in this pattern: 59 * 256 + 96 = 15200. Signed bytes wrap, so byte 31, which is 134,
    // reads -122.
    task.Feed(PresetData(0, 0, Pattern(176, 37, 11)));
    task.Feed(PresetData(1, 0, Pattern(512, 53, 200)));
    // Expected values read from the same patterns by a separate script.
    const struct { const char* name; uint8_t type, group; int32_t id, value; } cases[] = {
        {"system byte, first", 0, 0, 0, 11},
        {"system byte, last", 0, 0, 31, -122},
        {"system text, first", 0, 1, 0, -85},
        {"system text, last", 0, 1, 63, -58},
        {"system word, first", 0, 2, 0, 15200},
        {"system word, last", 0, 2, 19, 47582},
        {"system word past the row", 0, 2, 20, 0},
        {"engine byte, first", 1, 0, 0, -56},
        {"engine byte, last", 1, 0, 31, 51},
        {"engine id 32 has no place", 1, 0, 32, 0},
        {"engine assignment, first", 1, 0, 34, 63533},
        {"engine assignment, last", 1, 0, 39, 2623},
        {"engine text, first", 1, 1, 0, 104},
        {"engine text, last", 1, 1, 63, 115},
        {"engine word, first", 1, 2, 0, 18557},
        {"engine word 10", 1, 2, 10, 27809},
        {"engine word, last", 1, 2, 133, 23183},
        {"engine word past the row", 1, 2, 134, 0},
        {"engine word 150", 1, 2, 150, 0},
        {"engine high word, first", 1, 2, 224, 10333},
        {"engine high word, last", 1, 2, 231, 3651},
        {"engine high word past the row", 1, 2, 232, 0},
        {"another type", 2, 0, 0, 0},
        {"another group", 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Value(c.type, c.group, c.id), c.value);
        // Peeking may fail just for a group without an image index. System word 20 has no place in
        // the image but its group is mapped, so the peek must succeed and give 0.
        int32_t peeked = 0;
        // Mapped groups read the same without the lock; the text groups only through it.
        if (task.PeekParamValue(c.type, c.group, c.id, peeked))
            EXPECT_EQ(peeked, c.value);
        else
            EXPECT_LT(task.GetPresetImageIndex(c.type, c.group), 0) << "a mapped group reads without the lock";
    }
}

TEST_F(SysExUnitTaskTest, AgreesWithThePythonReadingAtEveryRowsEnds)
{
    // Stores at row ends, each through the rows' width and sign.
    const struct { uint8_t type, group; int32_t id, value; } stores[] = {
        {0, 0, 31, 300}, {0, 2, 19, 0x12345}, {1, 2, 133, -300}, {1, 2, 224, -1}, {1, 0, 39, 70000},
        {1, 1, 63, 0x1C1}, {0, 127, 31, 200}, {0, 127, 36, 70000}, {0, 127, 67, -5},
    };
    // Each store goes to the script as type:group:id=value, the first one as "0:0:31=300", so both
    // sides apply the same list.
    std::string arguments;
    std::set<std::tuple<int, int, int>> stored;
    for (const auto& s : stores) {
        arguments += " --store " + std::to_string(s.type) + ":" + std::to_string(s.group) + ":" + std::to_string(s.id)
                     + "=" + std::to_string(s.value);
        stored.insert({s.type, s.group, s.id});
    }
    const std::vector<std::string> lines = RunScript("sysex_mirror.py", "--family wren" + arguments + " ends");
    ASSERT_FALSE(lines.empty());
    // The word "message" and its blank take columns 0 to 7, and two more columns are skipped
    // before the hex bytes begin at column 10.
    for (const std::string& line : lines)
        if (line.rfind("message ", 0) == 0)
            task.Feed(FromHex(line.substr(10)));
    // The stores come after the images, since an image fed later would overwrite the values stored
    // in it.
    for (const auto& s : stores)
        Set(s.type, s.group, s.id, s.value);
    int compared = 0;
    for (const std::string& line : lines) {
        if (line.rfind("value ", 0) != 0)
            continue;
        std::istringstream in(line.substr(6));
        int type = 0, group = 0, id = 0, value = 0;
        in >> type >> group >> id >> value;
        // The unit values the script starts with reach the task only by 'G': compare the stored ones.
        if (group == 127 && !stored.count({type, group, id}))
            continue;
        // The script's own line is the trace, so a mismatch shows the address and the value that
        // were expected.
        SCOPED_TRACE(line);
        EXPECT_EQ(Value(static_cast<uint8_t>(type), static_cast<uint8_t>(group), id), value);
        ++compared;
    }
    // If the script's output changed its form, the loop would skip each line and pass without
    // comparing anything. This count prevents that.
    EXPECT_GT(compared, 25);
}

TEST_F(SysExUnitTaskTest, SendsSingleMessagesAsTheCodecBuildsThem)
{
    // Empties the list of sent messages, so that the indices below start with the first request of
    // this test.
    PassEditPresets();
    {
        Mutex::Key key(task.GetMutex());
        task.SendParamRequest(0, 127, 66, 1);
        task.SendPresetDataRequest(1, 0, 1);
        task.SendBankInfoRequest(0, 33);
        task.SendPresetHeaderRequest(1, 4097, 4, 0, 96);
        task.SendMeterRequest(1);
    }
    // The entries stand in the order of the five sends above, because message i is compared with
    // the output of builder i.
    const char* const builders[] = {
        "param_request 0 0x4F 0 127 66 1", "preset_request 0 0x4F 1 0 1", "bank_request 0 0x4F 0 33",
        "header_request 0 0x4F 1 4097 4 0 96", "meter_request 0 0x4F 1",
    };
    ASSERT_EQ(task.sent.size(), 5u);
    std::string streams;
    for (size_t i = 0; i < task.sent.size(); ++i) {
        SCOPED_TRACE(builders[i]);
        const std::vector<std::string> codec = RunScript("sysex_codec.py", builders[i]);
        ASSERT_EQ(codec.size(), 1u);
        EXPECT_EQ(Hex(task.sent[i]), codec[0]);
        // One message per line becomes the input of the splitting script below.
        streams += Hex(task.sent[i]) + "\n";
    }
    // Each write is one whole message to mido's parser.
    const std::vector<std::string> split = RunScript("mido_sysex_split.py", "", streams);
    // An equal count shows that no message was split in two and no two were joined.
    ASSERT_EQ(split.size(), task.sent.size());
    for (size_t i = 0; i < split.size(); ++i) {
        // The splitting script prints lower-case digits without blanks, so "F0 00 3C" has to
        // become "f0003c" before the comparison.
        std::string hex = Hex(task.sent[i]);
        std::string lower;
        for (char c : hex)
            lower.push_back(c == ' ' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        std::string joined;
        for (char c : lower)
            if (c != ' ')
                joined.push_back(c);
        EXPECT_EQ(split[i], joined);
    }
}

// Plays a scenario of tests/sim/sysex_meter_model.py on the task; prints what its `read` prints.
std::vector<std::string> PlayMeters(RecordingWren& task, const std::string& scenario)
{
    std::vector<std::string> out;
    // Adds two lines per call: 46 values (8, 32, 2 and 4 single kinds) and 42 change counts, as
    // kind 1 has counts for its first four indices here. The order has to match the Python model,
    // because the lines are compared as text.
    const auto read = [&](uint32_t t) {
        std::string values = "values " + std::to_string(t);
        std::string counts = "counts " + std::to_string(t);
        const auto add = [](std::string& line, int64_t n) { line += " " + std::to_string(n); };
        for (int i = 0; i < 8; ++i)
            add(values, task.GetMeterValue(1, i));
        for (int i = 0; i < 32; ++i)
            add(values, task.GetMeterValue(2, i));
        for (int i = 0; i < 2; ++i)
            add(values, task.GetMeterValue(3, i));
        for (int k = 4; k <= 7; ++k)
            add(values, task.GetMeterValue(k, 0));
        for (int i = 0; i < 4; ++i)
            add(counts, task.GetMeterChangeCount(1, i));
        for (int i = 0; i < 32; ++i)
            add(counts, task.GetMeterChangeCount(2, i));
        for (int i = 0; i < 2; ++i)
            add(counts, task.GetMeterChangeCount(3, i));
        for (int k = 4; k <= 7; ++k)
            add(counts, task.GetMeterChangeCount(k, 0));
        out.push_back(values);
        out.push_back(counts);
    };
    // The loop below already holds the key when it calls this, so the code relies on a mutex that
    // the same thread can take again.
    const auto pass = [&](uint32_t t) {
        Mutex::Key key(task.GetMutex());
        task.SetNow(t);
        task.MeterTick();
    };
    std::istringstream lines(scenario);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        // This is the one command without a time. The others are a word, the time in milliseconds
        // and their arguments, so it has to be handled before the time is read.
        if (word == "sticky") {
            std::string on;
            in >> on;
            task.SetStickyClip(on == "on");
            continue;
        }
        int64_t t = 0;
        in >> t;
        const uint32_t now = static_cast<uint32_t>(t);
        Mutex::Key key(task.GetMutex());
        task.SetNow(now);
        if (word == "start") {
            // Sets the starting tick of the ballistics, from which the falls in the following
            // passes are timed.
            task.SetMeterTick(now);
        } else if (word == "meter") {
            int type = 0;
            in >> type;
            std::vector<Triple> triples;
            for (std::string item; in >> item;) {
                // Takes "item=value" with an optional trailing "o" for overload. In "1=-100o" the
                // "=" is at 1 and the size is 7, so the value is the 7 - 1 - 1 - 1 = 4 characters
                // "-100".
                const size_t eq = item.find('=');
                const bool over = item.back() == 'o';
                const std::string v = item.substr(eq + 1, item.size() - eq - 1 - (over ? 1 : 0));
                triples.push_back({static_cast<uint8_t>(std::stoi(item.substr(0, eq))), std::stoi(v), over});
            }
            const Bytes m = Meters(static_cast<uint8_t>(type), triples);
            task.DispatchSysEx(m.data(), static_cast<int>(m.size()));
        } else if (word == "raw") {
            // Skips the helper that builds meter messages, so a scenario can send a message that
            // is too short.
            std::string rest;
            std::getline(in, rest);
            const Bytes m = FromHex(rest);
            task.DispatchSysEx(m.data(), static_cast<int>(m.size()));
        } else if (word == "clock") {
            int value = 0;
            in >> value;
            // The clock status is unit parameter 66 and is set as if the unit had reported it.
            task.SetParamValue(0, 127, 66, value);
        } else if (word == "reset") {
            task.ResetMeterHolds();
        } else if (word == "pass") {
            pass(now);
        } else if (word == "run") {
            int64_t last = 0, step = 0;
            in >> last >> step;
            // The end time is included: "run 120 1400 20" makes 65 passes with a read after each.
            // The check on the step prevents an endless loop when the numbers are absent or zero.
            for (int64_t at = t; step > 0 && at <= last; at += step) {
                pass(static_cast<uint32_t>(at));
                read(static_cast<uint32_t>(at));
            }
        } else if (word == "read") {
            read(now);
        }
    }
    return out;
}

TEST_F(SysExUnitTaskTest, MetersFollowThePythonModel)
{
    const struct { const char* name; const char* scenario; } cases[] = {
        {"levels fall 24, 21, 18, 15, 11; overload dark after about a second",
         "start 0\nmeter 100 0 0=30 1=-100o\nrun 120 1400 20\n"},
        {"a hold sits 3200 ms, falls to its level, sits again",
         "start 0\nmeter 0 0 0=20 2=-50\nmeter 1000 0 0=-300\nrun 20 8000 40\n"},
        {"sticky clip holds at 1000 until the reset",
         "sticky on\nstart 0\nmeter 0 0 0=0o 1=0o\nrun 20 2000 20\nreset 2000\nread 2000\n"},
        {"clock status 0 and 4",
         "start 0\nclock 10 0\nclock 20 0\nclock 30 4\nrun 40 1500 20\nclock 1600 3\nrun 1620 2800 20\n"},
        {"values, absent readings and short messages",
         "start 0\nmeter 0 0 4=0 5=2000 6=-7 20=9 21=4\nmeter 10 2 0=2000 1=5 31=3 32=1\n"
         "meter 20 1 2=10o 7=5 1=-2000o\nraw 30 F0 00 3C 21 00 4F 2A 00 00 00 F7\nmeter 40 3 0=5\nread 50\n"
         "meter 60 0 4=1\nread 70\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each scenario gets a task of its own, as holds, change counts and the sticky setting
        // would otherwise carry over into the next one.
        UnitBall owner;
        RecordingWren fresh(&owner);
        // Ballistics run only once synchronised.
        fresh.RequestResync();
        {
            Mutex::Key key(fresh.GetMutex());
            fresh.SyncStep();
        }
        // The shortest way through the stages: both images, then for each kind no factory bank and
        // no user bank. With an empty directory there are no headers to ask for.
        for (const Bytes& m : {PresetData(0, 0, Bytes(176, 0)), PresetData(1, 0, Bytes(512, 0)), NoBank(0, 0),
                               NoBank(0, 32), NoBank(1, 0), NoBank(1, 32)})
            fresh.Feed(m);
        ASSERT_TRUE(fresh.IsSynchronized());
        const std::vector<std::string> model = RunScript("sysex_meter_model.py", "", c.scenario);
        const std::vector<std::string> ours = PlayMeters(fresh, c.scenario);
        ASSERT_FALSE(model.empty());
        ASSERT_EQ(ours.size(), model.size());
        // Stops at the first difference, since the ballistics carry their state forward and the
        // lines after it would differ as well.
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(ours[i], model[i]) << "line " << i;
    }
}

TEST_F(SysExUnitTaskTest, StoresByTheRowsWidthAndSign)
{
    // The value is cut to the row's width and then read with its sign: 300 = 0x12C keeps 0x2C =
    // 44, 200 reads 200 - 256 = -56, 70000 = 0x11170 keeps 0x1170 = 4464, and 0x1C1 keeps 0xC1,
    // which is -63. An id without a place reads back 0.
    const struct { const char* name; uint8_t type, group; int32_t id, value, readBack; } cases[] = {
        {"signed byte takes the low 8 bits", 0, 0, 3, 300, 44},
        {"signed byte reads negative", 0, 0, 4, 200, -56},
        {"unsigned word", 0, 2, 5, 0xFFFF, 65535},
        {"unsigned word takes the low 16 bits", 0, 2, 6, 0x12345, 0x2345},
        {"signed engine word", 1, 2, 5, -300, -300},
        {"unsigned engine high word", 1, 2, 224, -1, 65535},
        {"unit text character", 0, 127, 3, 0x1C1, -63},
        {"unit value keeps 16 bits signed", 0, 127, 32, 70000, 4464},
        {"software version", 0, 127, 64, 0x0203, 0x0203},
        {"unit value without a place", 0, 127, 40, 5, 0},
        {"id above 255 is ignored", 1, 2, 300, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.type, c.group, c.id, c.value);
        EXPECT_EQ(Value(c.type, c.group, c.id), c.readBack);
    }
}

namespace {

// Every parameter spans the signed words, so that each value has a fader position of its own.
class WideBall : public UnitBall {
public:
    // Answers for any address, so the test needs no parameter table. With a narrow range,
    // different values could share one fader position and no move would be seen.
    bool GetParamScale(uint8_t, uint8_t, int32_t, SyncParamScale& scale) override
    {
        scale = SyncParamScale{-32768, 32767, -1};
        return true;
    }
};

}  // namespace

// A recall on the unit comes back as its edit preset's image: at the task's next pass the fader
// showing one of its values is put where the value now is.
TEST(SysExUnitTaskFaders, ARecalledEnginePresetMovesTheFadersShowingItsValues)
{
    ScopedManualClock clock;
    synctest::FakeHost host;
    WideBall ball;
    RecordingWren task(&ball);
    // Zeros first, so that the second image really changes the value the fader shows.
    task.Feed(PresetData(1, 0, Bytes(512, 0)));
    FaderAssignment assign;
    assign.address = ParamAddress{1, 2, 5};
    task.SetFaderAssign(0, assign);
    task.ApplyFaderAssigns();
    // Drops the moves made by the assignment itself; what is counted below comes from the recall.
    host.moves.clear();

    task.Feed(PresetData(1, 0, Pattern(512, 53, 200)));
    const int32_t value = task.GetParamValueLocked(1, 2, 5);
    // Zero would equal the value before the recall, and the test could not show that the fader
    // follows.
    ASSERT_NE(value, 0);
    {
        Mutex::Key key(task.GetMutex());
        task.PollFaders();
    }
    ASSERT_EQ(host.moves.size(), 1u);
    // One bit per fader; bit 0 is fader 0, the one assigned above.
    EXPECT_EQ(host.moves[0].mask, 0x01u);
    EXPECT_EQ(host.moves[0].position[0], SyncBaseTask::ScaleToFaderPosition(value, -32768, 32767));
}

TEST_F(SysExUnitTaskTest, MarksOnlyTheMappedGroups)
{
    // Clears the marks already there, since the number of changes is checked exactly below.
    Changes();
    Set(0, 1, 5, 'A');
    Set(0, 2, 30, 7);   // no place in the image, still marked
    Set(1, 2, 7, 9);
    // The marks of a group cover ids 0 to 255, so 256 must be dropped and must not wrap round to
    // id 0.
    Set(1, 2, 256, 9);
    const std::vector<ParamAddress> changes = Changes();
    // The text group has no map: its character is stored but leaves no mark, as the next check
    // shows.
    EXPECT_EQ(Value(0, 1, 5), 'A');
    EXPECT_FALSE(Has(changes, 0, 1, 5));
    EXPECT_TRUE(Has(changes, 0, 2, 30));
    EXPECT_TRUE(Has(changes, 1, 2, 7));
    // Two marks for four calls: the text character and id 256 add none.
    EXPECT_EQ(changes.size(), 2u);
    // The index is the position in the Wren's list of mapped groups: 0, 2 and 127 of type 0, then
    // 0 and 2 of type 1. A group outside that list gives -1.
    EXPECT_EQ(task.GetPresetImageIndex(0, 0), 0);
    EXPECT_EQ(task.GetPresetImageIndex(0, 2), 1);
    EXPECT_EQ(task.GetPresetImageIndex(0, 127), 2);
    EXPECT_EQ(task.GetPresetImageIndex(1, 0), 3);
    EXPECT_EQ(task.GetPresetImageIndex(1, 2), 4);
    EXPECT_EQ(task.GetPresetImageIndex(0, 1), -1);
    EXPECT_EQ(task.GetPresetImageIndex(1, 3), -1);
}

// A ball whose engine group 2 names, for id 5, dependants in group 0 (mapped) and group 1 (not).
constexpr ParamRef kLinked[] = {{0, 3}, {1, 4}, {OWN_GROUP, 9}};
// OWN_GROUP stands for the group of the row itself, here 2, so id 9 is expected as a dependant in
// that group.
constexpr ParamRow kLinkedRows[] = {Row(5, "Linked", -100, 100).Dependants(kLinked)};
class LinkedBall : public UnitBall {
public:
    LinkedBall() : group(1, 2, kLinkedRows) {}
    // Only type 1, group 2 has a table. For other addresses the null pointer means there are no
    // dependants to look up.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override { return type == 1 && g == 2 ? &group : nullptr; }
    ParamTableGroup group;
};

TEST(SysExUnitTaskLinks, AChangeMarksItsDependantsWhereTheyHaveAMap)
{
    ScopedManualClock clock;
    LinkedBall ball;
    RecordingWren task(&ball);
    std::vector<ParamAddress> changes;
    // Empties the marks from construction before the one change under test.
    task.TakeParamChanges(changes);
    {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(1, 2, 5, 40);
    }
    task.TakeParamChanges(changes);
    std::vector<std::tuple<int, int, int>> got;
    for (const ParamAddress& a : changes)
        got.emplace_back(a.type, a.group, a.id);
    // The changed id 5 is marked together with 3 in group 0 and 9 in its own group. Id 4 in group
    // 1 is left out because that group has no map. The marks come in the order of the maps, then
    // by id.
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, int>>{{1, 0, 3}, {1, 2, 5}, {1, 2, 9}}));
}

// A record whose engine parameters live in the group its algorithm number names (as a reverb
// unit's do): the algorithm at engine id 32, its parameters as signed words from byte 144.
constexpr SysExImageRow kAlgorithmRows[] = {
    {0, 0, 0, 31, 0, 1, true},
    {1, 0, 0, 31, 0, 1, true},
    {1, 0, 32, 32, 112, 2, false},
    {1, SysExImageRow::CURRENT_ALGORITHM, 0, 183, 144, 2, true},
    {0, 127, 0, 31, 0, 1, true},
    {0, 127, 64, 66, 0, 2, true},
};
// The image index is the position in this list, so the group of the current algorithm has index 3,
// whatever its number is at the moment.
constexpr SysExMapRecord kAlgorithmMaps[] = {{0, 0}, {0, 127}, {1, 0}, {1, SysExImageRow::CURRENT_ALGORITHM}};
constexpr int32_t kAlgorithmRanges[] = {32, 64};
// The algorithm row holds 184 words from byte 144, and 144 + 184 * 2 = 512 ends exactly at the end
// of the engine image.
constexpr SysExUnitRecord kAlgorithmRecord = {
    .name = "Algorithm unit", .modelByte = WREN, .systemImageSize = 176, .engineImageSize = 512,
    .rows = kAlgorithmRows, .maps = kAlgorithmMaps, .algorithmId = 32, .firstAlgorithm = 2, .lastAlgorithm = 20,
    .stageZeroCount = 33, .bankRangeStarts = kAlgorithmRanges,
};

TEST(SysExUnitTaskAlgorithm, TheAlgorithmsGroupFollowsTheEnginePreset)
{
    ScopedManualClock clock;
    UnitBall ball;
    SysExUnitTask task(&ball, kAlgorithmRecord);
    // This task is the plain unit task without the recording helper, so the test takes the key and
    // dispatches by itself.
    const auto feed = [&](const Bytes& m) {
        Mutex::Key key(task.GetMutex());
        task.DispatchSysEx(m.data(), static_cast<int>(m.size()));
    };
    // The algorithm number is a two-byte word at 112, high byte first, so 6 goes into byte 113.
    // Parameter 0 is the signed word at 144: 0xFFFE reads as -2.
    Bytes image(512, 0);
    image[113] = 6;       // algorithm 6
    image[144] = 0xFF;    // its parameter 0: -2
    image[145] = 0xFE;
    feed(PresetData(1, 0, image));
    EXPECT_EQ(task.GetParamValueLocked(1, 0, 32), 6);
    EXPECT_EQ(task.GetParamValueLocked(1, 6, 0), -2);
    // Group 5 is a valid algorithm but not the current one, so it has no place and reads 0, and
    // the peek further down reports failure.
    EXPECT_EQ(task.GetParamValueLocked(1, 5, 0), 0);
    EXPECT_EQ(task.GetPresetImageIndex(1, 6), 3);
    EXPECT_EQ(task.GetPresetImageIndex(1, 5), -1);
    int32_t value = 0;
    EXPECT_TRUE(task.PeekParamValue(1, 6, 0, value));
    EXPECT_EQ(value, -2);
    EXPECT_FALSE(task.PeekParamValue(1, 5, 0, value));
    std::vector<ParamAddress> changes;
    task.TakeParamChanges(changes);
    size_t inSix = 0;
    for (const ParamAddress& a : changes)
        inSix += (a.type == 1 && a.group == 6) ? 1 : 0;
    // The whole map of 256 ids is marked under the current group number, although the row covers
    // only ids 0 to 183.
    EXPECT_EQ(inSix, 256u);

    // The parameter bytes stay as they are and just the algorithm changes, so the same -2 must now
    // appear under group 5 and disappear from group 6.
    image[113] = 5;
    feed(PresetData(1, 0, image));
    EXPECT_EQ(task.GetParamValueLocked(1, 5, 0), -2);
    EXPECT_EQ(task.GetParamValueLocked(1, 6, 0), 0);
    EXPECT_EQ(task.GetPresetImageIndex(1, 5), 3);
    {
        Mutex::Key key(task.GetMutex());
        task.SetParamValue(1, 6, 1, 7);   // no place now: not stored
    }
    // If the store to group 6 had gone to the current algorithm's bytes, this would read 7.
    EXPECT_EQ(task.GetParamValueLocked(1, 5, 1), 0);
}

TEST_F(SysExUnitTaskTest, OverloadTimesForTheReporter)
{
    {
        Mutex::Key key(task.GetMutex());
        task.SetNow(5000);
        // Both channels report an overload, but channel 2 has no indicator of its own.
        const Bytes m = Meters(0, {{0, 5, true}, {2, 7, true}});
        task.DispatchSysEx(m.data(), static_cast<int>(m.size()));
    }
    // The reading holds 200 ms; only channels 0 and 1 have overload indicators.
    EXPECT_EQ(task.GetOverloadTime(0), 5200u);
    EXPECT_EQ(task.GetOverloadTime(1), 0u);
    EXPECT_EQ(task.GetMeterValue(3, 0), 2000);
    Mutex::Key key(task.GetMutex());
    // One millisecond past the end of the hold, so the ballistics have a step due.
    task.SetNow(5201);
    task.RunMeterBallistics();
    // The next time is counted from the due time and not from the current one: 5200 + 40 = 5240,
    // where 5201 + 40 would give 5241.
    EXPECT_EQ(task.GetOverloadTime(0), 5240u);
}

TEST_F(SysExUnitTaskTest, AnEditPresetMarksItsMapsWhole)
{
    Changes();
    task.Feed(PresetData(1, 0, Bytes(512, 0)));
    const std::vector<ParamAddress> changes = Changes();
    // Two mapped engine groups with 256 ids each. Ids without a place in the image, such as 150 in
    // group 2, are marked too, so the receiver has to cope with them.
    EXPECT_EQ(changes.size(), 2u * 256u);
    EXPECT_TRUE(Has(changes, 1, 0, 255));
    EXPECT_TRUE(Has(changes, 1, 2, 150));
    EXPECT_FALSE(Has(changes, 0, 0, 0));
}

TEST_F(SysExUnitTaskTest, ClockStatusDrivesTheIndicators)
{
    // The value held before the unit has reported any clock status.
    EXPECT_EQ(Value(0, 127, 66), 3);
    const struct { int value; int32_t kind5, kind7; } steps[] = {
        {0, 2000, 0}, {0, 2000, 0}, {4, 2000, 2000}, {3, 2000, 2000},
    };
    for (const auto& s : steps)
        Set(0, 127, 66, s.value);
    // 3 -> 0 -> 0 -> 4 counted state 0 once and left it once; 4 -> 3 left the warning.
    Mutex::Key key(task.GetMutex());
    EXPECT_EQ(task.GetMeterValue(5, 0), 2000);   // lit by the changes, decaying now
    EXPECT_EQ(task.GetMeterValue(7, 0), 2000);
    // After the decay: state 0 is no longer counted, so kinds 5 and 6 go dark.
    for (int i = 0; i < 100; ++i) {
        // A hundred steps of 40 ms make 4 seconds, long enough for an indicator that nothing holds
        // to go dark.
        clock.Advance(40);
        task.SetNow(clock.Milliseconds());
        task.RunMeterBallistics();
    }
    EXPECT_EQ(task.GetMeterValue(5, 0), 0);
    EXPECT_EQ(task.GetMeterValue(6, 0), 0);
    EXPECT_EQ(task.GetMeterValue(7, 0), 0);
}

TEST_F(SysExUnitTaskTest, StateZeroHoldsKindsFiveAndSix)
{
    Set(0, 127, 66, 0);
    // The same value again is no change and must not count state 0 a second time, or the single
    // step to 4 below could not release it.
    Set(0, 127, 66, 0);
    {
        Mutex::Key key(task.GetMutex());
        for (int i = 0; i < 100; ++i) {
            clock.Advance(40);
            task.SetNow(clock.Milliseconds());
            task.RunMeterBallistics();
        }
    }
    // After the same 4 seconds both are still lit, because the status is still 0.
    EXPECT_EQ(task.GetMeterValue(5, 0), 2000);
    EXPECT_EQ(task.GetMeterValue(6, 0), 2000);
    Set(0, 127, 66, 4);
    {
        Mutex::Key key(task.GetMutex());
        for (int i = 0; i < 100; ++i) {
            clock.Advance(40);
            task.SetNow(clock.Milliseconds());
            task.RunMeterBallistics();
        }
    }
    // Counted once, left once.
    EXPECT_EQ(task.GetMeterValue(5, 0), 0);
    // State 4 holds this indicator, while kind 5 has gone dark in the same time.
    EXPECT_EQ(task.GetMeterValue(7, 0), 2000);
}

TEST_F(SysExUnitTaskTest, StageZeroAndOneFollowTheEditPresets)
{
    // The clock has not moved since the test began, so the timeout checked below runs from here.
    StartStages();
    ASSERT_EQ(task.sent.size(), 5u);   // the stage's four, then the first clock-status poll
    // Reads as G, type 0, group 127, first id 0, count 0x25 = 37. Ids and counts are two 7-bit
    // bytes each, so 00 42 in the next message is id 66.
    EXPECT_EQ(Hex(task.sent[0]), "F0 00 3C 21 00 4F 47 00 7F 00 00 00 25 F7");
    EXPECT_EQ(Hex(task.sent[1]), "F0 00 3C 21 00 4F 47 00 7F 00 42 00 01 F7");
    EXPECT_EQ(Hex(task.sent[2]), "F0 00 3C 21 00 4F 47 00 7F 00 40 00 02 F7");
    // The request for the system edit preset: E, kind 0, number 0, count 1. Its answer is what
    // ends stage 0.
    EXPECT_EQ(Hex(task.sent[3]), "F0 00 3C 21 00 4F 45 00 00 00 00 01 F7");
    EXPECT_EQ(Hex(task.sent[4]), Hex(task.sent[1]));
    task.sent.clear();

    Bytes bad = PresetData(0, 0, Bytes(176, 1));
    // The checksum stands just before the closing F7. With one bit changed the message must be
    // dropped whole: the stage stays and the mirror keeps its old 0 where the image held 1.
    bad[bad.size() - 2] ^= 1;   // the checksum
    task.Feed(bad);
    EXPECT_EQ(Stage(), 0);
    EXPECT_EQ(Value(0, 0, 0), 0);
    // Retried after ten seconds of no answer, not before.
    clock.Advance(10000);
    // Exactly 10000 ms is not yet enough. The wait must be longer than that, so the extra
    // millisecond below brings the four requests again.
    Step();
    EXPECT_EQ(task.TakeSent(), "G");   // the clock-status poll, no stage request
    clock.Advance(1);
    Step();
    EXPECT_EQ(task.TakeSent(), "G G G E");

    task.Feed(PresetData(0, 0, Bytes(176, 1)));
    EXPECT_EQ(Stage(), 1);
    // The valid answer sends the next stage's request at once, without waiting for a pass: kind 1,
    // the engine's edit preset.
    EXPECT_EQ(Hex(task.sent.back()), "F0 00 3C 21 00 4F 45 01 00 00 00 01 F7");
    task.Feed(PresetData(0, 0, Bytes(176, 2)));   // a system preset in stage 1 does not move it
    EXPECT_EQ(Stage(), 1);
    // The image is still taken into the mirror; it is only the stage that ignores it.
    EXPECT_EQ(Value(0, 0, 0), 2);
    task.Feed(PresetData(1, 0, Bytes(512, 0)));
    EXPECT_EQ(Stage(), 2);
}

TEST_F(SysExUnitTaskTest, BankStagesJumpToTheUserBanks)
{
    PassEditPresets();
    // Factory banks 0-2, user banks 32-33, on both kinds.
    for (uint8_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        for (int bank : {0, 1, 2, 3, 32, 33, 34}) {
            // Bank 3 is the first one absent, so the search jumps to 32. Bank 34 is absent among
            // the user banks, which ends the kind. The answers must follow this order, as each one
            // is matched with the bank being asked.
            const bool there = bank < 3 || bank == 32 || bank == 33;
            task.Feed(there ? BankAnswer(kind, bank, "Bank", 4) : NoBank(kind, bank));
        }
    }
    // The first request of stage 2 went out with the engine preset.
    EXPECT_EQ(BankRequests(), (std::vector<int>{1, 2, 3, 32, 33, 34, 0, 1, 2, 3, 32, 33, 34}));
    EXPECT_EQ(Stage(), 4);
    Mutex::Key key(task.GetMutex());
    ASSERT_EQ(task.GetDirectory(0).size(), 5u);
    // The directory lists just the banks that exist, so bank 32 follows bank 2 at index 3. A
    // position in it is not a bank number.
    EXPECT_EQ(task.GetDirectory(0)[3].GetNumber(), 32);
    EXPECT_EQ(task.GetDirectory(1).size(), 5u);
}

TEST_F(SysExUnitTaskTest, AllBanksEndTheStageWithoutAnEmptyAnswer)
{
    PassEditPresets();
    // Bank 127 is the highest that fits the seven bits of a request, so its answer has to end the
    // stage even though no absent bank was met.
    for (int bank = 0; bank < 128; ++bank)
        task.Feed(BankAnswer(0, bank, "B", 1));
    EXPECT_EQ(Stage(), 3);
    EXPECT_EQ(BankRequests().back(), 0);   // stage 3 asks bank 0 of the engine kind
    Mutex::Key key(task.GetMutex());
    EXPECT_EQ(task.GetDirectory(0).size(), 128u);
}

TEST_F(SysExUnitTaskTest, BankAnswersOutsideTheStageAreIgnored)
{
    PassEditPresets();
    task.Feed(BankAnswer(0, 5, "Wrong bank", 4));   // stage 2 asks bank 0
    task.Feed(BankAnswer(1, 0, "Wrong kind", 4));
    Mutex::Key key(task.GetMutex());
    EXPECT_TRUE(task.GetDirectory(0).empty());
    EXPECT_TRUE(task.GetDirectory(1).empty());
    // The stage still waits for bank 0 after both answers.
    EXPECT_EQ(task.GetStageItem(), 0);
}

TEST_F(SysExUnitTaskTest, ShortBankAnswersOnlyRenameAKnownBank)
{
    PassEditPresets();
    // The count of 20 is checked again at the end, where a rename must leave it alone.
    task.Feed(BankAnswer(0, 0, "Factory", 20));
    task.Feed(NoBank(0, 1));
    task.Feed(NoBank(0, 32));
    task.Feed(NoBank(1, 0));
    task.Feed(NoBank(1, 32));
    // Stage 6 is reached through the header stage of bank 0.
    task.Feed(RangeEnd(0, 1, 20));
    // The bank answers below are meant for a synchronised task. In a bank stage they would be
    // matched with the bank being asked.
    ASSERT_EQ(Stage(), 6);

    // A full answer packs 34 bytes into 68 half bytes and a sum, 69 in all. A payload of 67 keeps
    // 33 bytes: the whole name and the high byte of the count.
    const auto shortAnswer = [](int bank, int payload) {
        Bytes m = BankAnswer(0, bank, "Renamed", 0);
        // Keep `payload` bytes of packed data: the first (payload - 1) / 2 bytes and their sum.
        const int n = (payload - 1) / 2;
        // Skips the ten bytes before the packed data: seven up to the command, the kind and the
        // two number bytes.
        Bytes data(m.begin() + 10, m.begin() + 10 + 2 * n);
        int sum = 0;
        // The sum runs over the whole bytes, so each pair is joined again: high half * 16 + low
        // half. The old sum would no longer fit the shortened data.
        for (int i = 0; i < n; ++i)
            sum += data[static_cast<size_t>(2 * i)] * 16 + data[static_cast<size_t>(2 * i + 1)];
        Bytes out(m.begin(), m.begin() + 10);
        out.insert(out.end(), data.begin(), data.end());
        if (payload % 2 == 1)
            out.push_back(static_cast<uint8_t>(-sum & 0x7F));
        out.push_back(0xF7);
        return out;
    };
    task.Feed(shortAnswer(5, 67));   // unknown bank: nothing made
    task.Feed(shortAnswer(0, 66));   // even: never decodes
    {
        Mutex::Key key(task.GetMutex());
        // Still one bank, so bank 5 was not added, and the name is unchanged after the answer that
        // does not decode.
        ASSERT_EQ(task.GetDirectory(0).size(), 1u);
        EXPECT_EQ(task.GetDirectory(0)[0].GetName(), "Factory");
    }
    const uint32_t changes = task.GetBankDirChangeCount();
    task.Feed(shortAnswer(0, 67));   // 33 decoded bytes: a new name, the count kept
    Mutex::Key key(task.GetMutex());
    EXPECT_EQ(task.GetDirectory(0)[0].GetName(), "Renamed");
    // The shortened answer ends in the middle of the two-byte count, so the earlier 20 has to
    // remain.
    EXPECT_EQ(task.GetDirectory(0)[0].GetPresetCount(), 20);
    EXPECT_EQ(task.GetBankDirChangeCount(), changes + 1);
}

TEST_F(SysExUnitTaskTest, HeaderStagesAskEachBankOnce)
{
    PassEditPresets();
    task.Feed(BankAnswer(0, 0, "A", 3));
    task.Feed(BankAnswer(0, 1, "Empty", 0));
    // A count of 2 from bank 2 means presets 2 * 128 + 1 = 257 and 258, the numbers expected
    // further down.
    task.Feed(BankAnswer(0, 2, "C", 2));
    task.Feed(NoBank(0, 3));
    task.Feed(NoBank(0, 32));
    task.Feed(NoBank(1, 0));
    task.Feed(NoBank(1, 32));
    ASSERT_EQ(Stage(), 4);
    // Takes the header requests and empties the list, so each call shows those sent since the one
    // before.
    const auto headerRequests = [&] {
        std::vector<std::string> out;
        for (const Bytes& m : task.sent)
            if (m[6] == 'F')
                out.push_back(Hex(m));
        task.sent.clear();
        return out;
    };
    // Bank 0: presets 1..3 with text length 96.
    EXPECT_EQ(headerRequests(), (std::vector<std::string>{"F0 00 3C 21 00 4F 46 00 00 01 00 03 00 00 00 60 F7"}));
    // The last header completes the bank and its range end follows: one step, not two.
    task.Feed(Header(0, 3, "Third"));
    // The headers arrive as 3, 1, 2. The bank counts as complete once it has all three, whatever
    // their order.
    task.Feed(Header(0, 1, "First", "Comment one"));
    task.Feed(Header(0, 2, "Second"));
    task.Feed(RangeEnd(0, 1, 3));
    // Bank 1 holds no preset and is passed over: bank 2 (presets 257, 258).
    EXPECT_EQ(headerRequests(), (std::vector<std::string>{"F0 00 3C 21 00 4F 46 00 02 01 00 02 00 00 00 60 F7"}));
    // The range end for bank 0 comes after its last header had already moved the stage on. Taken
    // as a second step, it would skip bank 2.
    EXPECT_EQ(Stage(), 4);
    // A range end alone also finishes a bank: no header of 257 or 258 was sent.
    task.Feed(RangeEnd(0, 257, 2));
    EXPECT_EQ(Stage(), 6);

    Mutex::Key key(task.GetMutex());
    // The list is kept in the order of the preset numbers, not in the order of arrival.
    const auto& headers = task.GetDirectory(0)[0].GetHeaders();
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0].GetNumber(), 1);
    EXPECT_EQ(headers[0].GetName(), "First");
    EXPECT_EQ(headers[0].GetInfo(), "Comment one");
    EXPECT_EQ(headers[1].GetName(), "Second");
    EXPECT_EQ(headers[2].GetName(), "Third");
    EXPECT_EQ(headers[2].GetUsed(), 1);
}

TEST_F(SysExUnitTaskTest, DirectoryFollowsTheUnitOnceSynchronised)
{
    PassEditPresets();
    task.Feed(BankAnswer(0, 0, "A", 10));
    task.Feed(NoBank(0, 1));
    task.Feed(NoBank(0, 32));
    task.Feed(NoBank(1, 0));
    task.Feed(NoBank(1, 32));
    // The tenth header completes the bank without a range end, and as the engine kind has no banks
    // the stages are done.
    for (int n = 1; n <= 10; ++n)
        task.Feed(Header(0, n, "P" + std::to_string(n)));
    ASSERT_EQ(Stage(), 6);
    const auto numbers = [&] {
        Mutex::Key key(task.GetMutex());
        std::vector<int> out;
        for (const PresetHeader& h : task.GetDirectory(0)[0].GetHeaders())
            out.push_back(h.GetNumber());
        return out;
    };
    task.Feed(Header(0, 4, "New name", "", 32));   // replaces the name, keeps the comment slot
    // Once synchronised, a range end with no headers before it means the range is empty: presets
    // 5, 6 and 7 leave the directory and 8 stays.
    task.Feed(RangeEnd(0, 5, 3));
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 8, 9, 10}));
    task.TakeSent();

    const uint32_t replies = task.GetPresetCommandReplyCount();
    task.Feed(PresetResult(0, 9, 2, 1, 0));   // deleted
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 8, 10}));
    task.Feed(PresetResult(0, 0, 0, 1, 7));   // recalled: count, ask the edit preset
    // Just one of the two results above was counted; the delete was not.
    EXPECT_EQ(task.GetPresetCommandReplyCount(), replies + 1);
    EXPECT_EQ(task.GetLastPresetResult(), 7);
    EXPECT_EQ(Hex(task.sent.back()), "F0 00 3C 21 00 4F 45 00 00 00 00 01 F7");
    task.sent.clear();
    task.Feed(PresetResult(1, 200, 1, 1, 0));   // stored: ask its header, no count
    EXPECT_EQ(task.GetPresetCommandReplyCount(), replies + 1);
    ASSERT_EQ(task.sent.size(), 1u);
    // 200 is 1 * 128 + 72, sent as 01 48, with count 1. The kind byte is 1, the engine, as in the
    // result.
    EXPECT_EQ(Hex(task.sent[0]), "F0 00 3C 21 00 4F 46 01 01 48 00 01 00 00 00 60 F7");
    task.sent.clear();
    task.Feed(PresetResult(0, 0, 2, 1, 0));   // the edit preset deleted: ask it again
    task.Feed(PresetResult(0, 0, 5, 1, 0));   // unknown command
    // One request for the two results: the unknown command sends nothing.
    EXPECT_EQ(task.TakeSent(), "E");
    Mutex::Key key(task.GetMutex());
    EXPECT_EQ(task.GetDirectory(0)[0].GetHeaders()[3].GetName(), "New name");
}

TEST_F(SysExUnitTaskTest, MediaResultsCountAndRestartTheStages)
{
    PassEditPresets();
    // The rows depend on their order: the 40 percent of the first one must survive the later
    // results, as a percent is taken over only while the unit reports that it is working. The 90
    // in the second row is ignored.
    const struct { const char* name; uint8_t command, result, percent; bool resync; uint8_t percentAfter; } cases[] = {
        {"working reports its percent", 9, 1, 40, false, 40},
        {"done after a format", 9, 0, 90, true, 40},
        {"done after a bank load", 6, 0, 0, true, 40},
        {"error of a card copy", 10, 3, 0, true, 40},
        {"done after another command", 5, 0, 0, false, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Mutex::Key key(task.GetMutex());
            task.SetNow(clock.Milliseconds());
            // Works off the resync that an earlier case asked for. If it stayed pending, the check
            // at the end of the next case would prove nothing.
            while (task.IsResyncPending())
                task.SyncStep();
        }
        const uint32_t count = task.GetFinishedTransferCount();
        task.Feed(MediaResult(1, c.command, 1, c.result, c.percent));
        // Each result adds one, the "working" report included.
        EXPECT_EQ(task.GetFinishedTransferCount(), count + 1);
        EXPECT_EQ(task.GetMediaResult(0), c.result);
        EXPECT_EQ(task.GetMediaPercent(), c.percentAfter);
        EXPECT_EQ(task.IsResyncPending(), c.resync);
    }
}

TEST_F(SysExUnitTaskTest, PollsAndMetersOnceSynchronised)
{
    PassEditPresets();
    // One absent bank in each of the four places asked leaves nothing to read headers from, so the
    // stages end at once.
    task.Feed(NoBank(0, 0));
    task.Feed(NoBank(0, 32));
    task.Feed(NoBank(1, 0));
    task.Feed(NoBank(1, 32));
    ASSERT_EQ(Stage(), 6);
    task.TakeSent();
    Step();
    EXPECT_EQ(task.TakeSent(), "J");   // at once when the stages are done
    clock.Advance(500);
    Step();
    // The clock status poll first went out with the stage requests. Exactly 500 ms later it is not
    // due yet; one more millisecond brings the G.
    EXPECT_EQ(task.TakeSent(), "");
    clock.Advance(1);
    Step();
    EXPECT_EQ(task.TakeSent(), "G");
    // A reported clock status moves the poll on.
    clock.Advance(400);
    // Whatever this pass sends stays in the list, so the check after the next pass covers both.
    Step();
    // Arrives 901 ms into the test. The next poll would have been due after 1001 ms and is now
    // counted from here, which is why no G has appeared by 1201.
    task.Feed(ParamValue(0, 127, 66, 2));
    clock.Advance(300);
    Step();
    EXPECT_EQ(task.TakeSent(), "J");
    task.SetGpiVoltagePolling(true);
    // Brings the time to 1402 ms, just over 500 after the reported status. The clock poll is due
    // again, and the voltage poll switched on above adds the second G.
    clock.Advance(201);
    Step();
    EXPECT_EQ(task.TakeSent(), "G G");
}

}  // namespace

}  // namespace SysExUnitTaskTestLocal
