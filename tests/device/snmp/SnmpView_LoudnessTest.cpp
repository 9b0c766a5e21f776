// The reporters' texts of a loudness program report block and a short-term-over record.
// The report steps every loudness-reporting family shares: which engine is followed, when it is
// armed, what is asked of the task, and what reaches the record.
#include "device/snmp/SnmpView_Loudness.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SnmpView_LoudnessTestLocal {

using Order = SnmpView_Loudness::MaximaOrder;
using Report = SnmpView_DevBase::ReportBlock;
using Status = SnmpView_DevBase::StatusBlock;

// Copies the bytes in the host's own order. memcpy is used because the target is a plain byte
// address with no promise of int16_t alignment.
void PutInt16(uint8_t* at, int16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// Laid out as in the blocks: six single bytes without padding, copied as they are. Years count
// from 1900 and months from 0, so {124, 2, 15} is printed as 2024-03-15.
struct Time {
    uint8_t year, month, day, hour, minute, second;
};

// Builds a block with the name at byte 0, start time at 256, end time at 262, status at 272 and
// six 16-bit values from 274. The name must fit the 256 bytes before the start time; the zeroed
// block supplies its terminator if it is shorter.
Report MakeReport(const char* name, Time start, Time end, uint8_t status, int16_t range, int16_t program,
                  int16_t momentaryMax, int16_t shortMax, int16_t peak, int16_t overs)
{
    Report r{};
    std::memcpy(r.data(), name, std::strlen(name));
    std::memcpy(&r[256], &start, 6);
    std::memcpy(&r[262], &end, 6);
    r[272] = status;
    // The order is the layout: range at 274, program 276, the two maxima 278 and 280, peak 282,
    // overs 284. Loudness and peak are in tenths, so -231 stands for -23.1. The maxima are named
    // here as MOMENTARY_FIRST reads them; SHORT_TERM_FIRST takes 278 as the short-term one.
    const int16_t values[] = {range, program, momentaryMax, shortMax, peak, overs};
    for (size_t i = 0; i < 6; ++i)
        PutInt16(&r[274 + 2 * i], values[i]);
    return r;
}

// Records what the reporter asks: (engine, value) of each command.
class RecordingTask : public SyncBaseTask {
public:
    using SyncBaseTask::SyncBaseTask;
    // Answers true, as if the command had gone out, so the reporter carries on normally while the
    // test only notes what was asked. SendCmdS carries program ids and SendCmdT the requests for a
    // report.
    bool SendCmdS(int engine, int32_t value) override
    {
        programIds.emplace_back(engine, value);
        return true;
    }
    bool SendCmdT(int engine, int32_t value) override
    {
        reportRequests.emplace_back(engine, value);
        return true;
    }
    std::vector<std::pair<int, int32_t>> programIds;
    std::vector<std::pair<int, int32_t>> reportRequests;
};

// Lets a test raise one change stamp by hand. Indexes 0 to 6 cover the scene type and the types of
// all four engines, 3 to 6; a larger type reads as 0.
class StampBall : public DeviceBaseBall {
public:
    StampBall() : DeviceBaseBall(15, 0, "Slot A") {}
    uint32_t GetEngineChangeStamp(uint8_t type) override { return type < stamps.size() ? stamps[type] : 0; }
    std::array<uint32_t, 7> stamps{};
};

// The units' rules: engines 3 and 4 (2, 3) of the loudness meter (2); stamps of the scene (1) and of
// preset type engine + 3.
class UnitReporter : public SnmpView_Loudness {
public:
    // Static because its result is an argument of the base constructor, which runs before this
    // class has any members to use.
    static LoudnessRules Rules()
    {
        LoudnessRules rules;
        rules.sceneType = 1;
        // Added to the zero-based engine index: engine 2 has stamp type 5 and engine 3 has type 6.
        rules.engineTypeOffset = 3;
        rules.firstEngine = 2;
        rules.algorithm = 2;
        rules.reportReady = 1;
        rules.maxima = MaximaOrder::SHORT_TERM_FIRST;
        return rules;
    }
    explicit UnitReporter(DeviceBaseBall* ball) : SnmpView_Loudness(ball, Rules()) {}
    using SnmpView_Loudness::ReportLoudness;

    // What the three overrides below answer, by engine index. NONE means the engine has no editor
    // at all, which differs from running another algorithm.
    std::array<int32_t, 4> algorithms{NONE, NONE, NONE, NONE};
    std::array<int32_t, 4> programIds{};
    std::array<int32_t, 4> states{};

protected:
    int EngineCount() override { return 4; }
    const AlgoBall* EngineEditor(int engine) override
    {
        const int32_t algorithm = algorithms[static_cast<size_t>(engine)];
        if (algorithm == NONE)
            return nullptr;
        // Each call replaces the engine's previous editor, so a returned pointer is good only
        // until the next call for the same engine. It always shows the algorithm set at the moment
        // of the call.
        editors[static_cast<size_t>(engine)] = std::make_unique<AlgoBall>(engine, 0, static_cast<uint8_t>(algorithm));
        return editors[static_cast<size_t>(engine)].get();
    }
    std::array<std::unique_ptr<AlgoBall>, 4> editors;   // the editors each engine's algorithm gives
    int32_t ReadProgramId(int engine) override { return programIds[static_cast<size_t>(engine)]; }
    int32_t ReadLoudnessState(int engine) override { return states[static_cast<size_t>(engine)]; }
};

class LoudnessStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ball takes ownership of the task. The raw pointer is kept only to read the recorded
        // commands and must not be deleted here.
        auto owned = std::make_unique<RecordingTask>(&ball);
        task = owned.get();
        ASSERT_TRUE(ball.StartSyncTask(std::move(owned)));
    }
    // Runs before any fixture member is destroyed, so the ball shuts down while the reporter and
    // the log still exist.
    void TearDown() override { ball.Shutdown(); }

    SysLogCapture log;
    // Declared before the reporter, which is given its address; destruction in reverse order then
    // removes the reporter first.
    StampBall ball;
    RecordingTask* task = nullptr;
    UnitReporter reporter{&ball};
};

TEST(SnmpViewLoudnessTexts, ProgramReports)
{
    const Time start{124, 2, 15, 20, 5, 9};
    const Time end{124, 2, 15, 21, 0, 0};
    // All 256 name bytes are filled, so no zero precedes the start time. The text must stop by
    // length, or the time bytes would be read as part of the name.
    Report unterminated = MakeReport("", start, end, 2, 0, 0, 0, 0, 0, 0);
    std::memset(unterminated.data(), 'N', 256);
    const Order frame = Order::MOMENTARY_FIRST;
    // The first two cases use the same block and differ only in the order: -180 is printed as the
    // momentary maximum, then as the short-term one. Status 1 puts a dash for program loudness and
    // range but still prints the maxima. Without a start time the stored name gives way to
    // "Initial State", and the end month 1 stays 01 instead of becoming 02.
    const struct { const char* name; Report report; Order order; std::string text; } cases[] = {
        {"complete: values in tenths, short-term before momentary",
         MakeReport("News at ten", start, end, 2, 82, -231, -180, -195, -12, 3), frame,
         "News at ten:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: -23.1 LUFS, Short-term Max: "
         "-19.5 LUFS, Momentary Max: -18.0 LUFS, Loudness Range: 8.2 LU, Maximum Peak: -1.2 dBFS, "
         "Short-term Overs: 3"},
        {"a unit's block: the short-term maximum comes first",
         MakeReport("News at ten", start, end, 2, 82, -231, -180, -195, -12, 3), Order::SHORT_TERM_FIRST,
         "News at ten:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: -23.1 LUFS, Short-term Max: "
         "-18.0 LUFS, Momentary Max: -19.5 LUFS, Loudness Range: 8.2 LU, Maximum Peak: -1.2 dBFS, "
         "Short-term Overs: 3"},
        {"not complete: no program loudness nor range",
         MakeReport("Live", start, end, 1, 82, -231, -180, -195, -12, 0), frame,
         "Live:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: - LUFS, Short-term Max: -19.5 LUFS, "
         "Momentary Max: -18.0 LUFS, Loudness Range: - LU, Maximum Peak: -1.2 dBFS, Short-term Overs: 0"},
        {"no start time: the initial state, the time as stored",
         MakeReport("ignored", Time{0, 0, 0, 0, 0, 0}, Time{0, 1, 2, 3, 4, 5}, 2, 0, -10, 0, 0, 0, 0), frame,
         "Initial State:[0000-00-00-00-00-00]-[0000-01-02-03-04-05]:Program Loudness: -1.0 LUFS, Short-term Max: "
         "0.0 LUFS, Momentary Max: 0.0 LUFS, Loudness Range: 0.0 LU, Maximum Peak: 0.0 dBFS, Short-term Overs: 0"},
        {"a name without its zero ends at the start time", unterminated, frame,
         std::string(256, 'N') + ":[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: 0.0 LUFS, "
         "Short-term Max: 0.0 LUFS, Momentary Max: 0.0 LUFS, Loudness Range: 0.0 LU, Maximum Peak: 0.0 dBFS, "
         "Short-term Overs: 0"},
        {"a name with a percent sign is text, not a format",
         MakeReport("100%s %n", start, end, 1, 0, 0, 0, 0, 0, 0), frame,
         "100%s %n:[2024-03-15-20-05-09]-[2024-03-15-21-00-00]:Program Loudness: - LUFS, Short-term Max: 0.0 LUFS, "
         "Momentary Max: 0.0 LUFS, Loudness Range: - LU, Maximum Peak: 0.0 dBFS, Short-term Overs: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnmpView_Loudness::ProgramText(c.report, c.order), c.text);
    }
}

TEST(SnmpViewLoudnessTexts, ShortTermOvers)
{
    // Month 11 becomes 12 when a year is set and stays 11 when the year is 0. The level -5 checks
    // that the sign survives although the whole part is zero: -0.5, not 0.5.
    const struct { const char* name; Time time; int16_t level, overs; const char* text; } cases[] = {
        {"dated", {125, 11, 31, 23, 59, 58}, -180, 4, "[2025-12-31-23-59-58]: Short-term Over: -18.0 LUFS (Overs:4)"},
        {"no year: month as stored", {0, 11, 1, 2, 3, 4}, -5, 1, "[0000-11-01-02-03-04]: Short-term Over: -0.5 LUFS (Overs:1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Status s{};
        // In a status block the time sits at byte 4, followed by the level at 10 and the count of
        // overs at 12.
        std::memcpy(&s[4], &c.time, 6);
        PutInt16(&s[10], c.level);
        PutInt16(&s[12], c.overs);
        EXPECT_EQ(SnmpView_Loudness::OverText(s), c.text);
    }
}

// Engine 1 runs the meter too, but the units follow only the metering engines, and of them the first.
TEST_F(LoudnessStepsTest, TheFirstMeteringEngineIsArmedAskedAndReported)
{
    // Engine 0 runs the meter but lies before firstEngine, and engine 3 comes after engine 2, so
    // engine 2 is followed. The first pass only arms it: no command goes out and no program is in
    // the record yet.
    reporter.algorithms = {2, 0, 2, 2};
    reporter.programIds = {5, 0, 7, 9};
    reporter.ReportLoudness();
    EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), -1);   // armed with program 7
    EXPECT_TRUE(task->programIds.empty());

    // The meter announces a finished program: its report is asked for; the state staying is no news.
    reporter.states[2] = 1;
    // State 1 is the reportReady value of the rules. Two passes at the same state give one
    // request, {2, 7}, since only the change to it counts.
    reporter.ReportLoudness();
    reporter.ReportLoudness();
    EXPECT_EQ(task->reportRequests, (std::vector<std::pair<int, int32_t>>{{2, 7}}));

    // The engine moves on to program 8, then to none: the unit is told 7, then 999.
    reporter.programIds[2] = 8;
    // Going from 7 to 8 sends the program being left, 7. Going from 8 to 0 sends NO_PROGRAM
    // instead of 8, as there is no program to follow.
    reporter.ReportLoudness();
    reporter.programIds[2] = 0;
    reporter.ReportLoudness();
    EXPECT_EQ(task->programIds, (std::vector<std::pair<int, int32_t>>{{2, 7}, {2, SnmpView_Loudness::NO_PROGRAM}}));

    // The unit's report and a short-term over reach the record; the same program again is logged.
    const Report report = MakeReport("Show", Time{124, 0, 1, 2, 3, 4}, Time{124, 0, 1, 3, 0, 0}, 2, 10, -230, -200,
                                     -210, -10, 1);
    reporter.SetEngineReport(2, 8, report.data());
    Status over{};
    reporter.SetEngineStatus(2, 8, over.data());
    reporter.ReportLoudness();
    EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), 8);
    EXPECT_EQ(reporter.Get(SnmpView::OVER_COUNT), 1);
    // Reads up to the first zero, so the comparison also covers the end of the text in the record.
    const std::string text(reinterpret_cast<const char*>(reporter.GetRecord().Data() + SnmpView::PROGRAM_TEXT));
    EXPECT_EQ(text, SnmpView_Loudness::ProgramText(report, Order::SHORT_TERM_FIRST));
    // The record already holds program 8, so a second report for 8 is the conflict that gets
    // logged.
    reporter.SetEngineReport(2, 8, report.data());
    reporter.ReportLoudness();
    EXPECT_EQ(log.Count("SNMP: Conflict: programIDNew = programIDAgent:8"), 1);

    // A report of engine 4, which is not followed, waits; a report is consumed once.
    reporter.SetEngineReport(3, 9, report.data());
    reporter.ReportLoudness();
    EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), 8);
}

TEST_F(LoudnessStepsTest, StampsDisarmAndTheNextMeteringEngineTakesOver)
{
    reporter.algorithms = {SnmpView_Loudness::NONE, SnmpView_Loudness::NONE, 2, 2};
    reporter.programIds = {0, 0, 7, 9};
    const Report report = MakeReport("Show", Time{124, 0, 1, 2, 3, 4}, Time{124, 0, 1, 3, 0, 0}, 2, 0, 0, 0, 0, 0, 0);
    // Type 5 is the offset 3 plus engine 2, and type 1 is the rules' sceneType. Either one must
    // disarm the followed engine.
    const struct { const char* name; size_t type; } cases[] = {
        {"the engine's own stamp", 5},
        {"the scene's stamp", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.ReportLoudness();
        // Handed in anew each round: the earlier block was consumed, and the stamp put PROGRAM_ID
        // back to -1. The ASSERT for 7 makes sure there is something to reset before the stamp
        // moves.
        reporter.SetEngineReport(2, 7, report.data());
        reporter.ReportLoudness();
        ASSERT_EQ(reporter.Get(SnmpView::PROGRAM_ID), 7);
        ++ball.stamps[c.type];
        reporter.ReportLoudness();
        EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), -1);
    }
    // Another engine's stamp leaves the followed one armed.
    reporter.SetEngineReport(2, 7, report.data());
    reporter.ReportLoudness();
    // Type 6 belongs to engine 3, which also runs the meter but is not the one followed, so
    // program 7 stays.
    ++ball.stamps[6];
    reporter.ReportLoudness();
    EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), 7);

    // The third engine leaves the meter: the fourth is followed and armed afresh.
    reporter.algorithms[2] = 1;
    reporter.ReportLoudness();
    EXPECT_EQ(reporter.Get(SnmpView::PROGRAM_ID), -1);
    // The state changes only after engine 3 has been armed, so it counts as news. The list holds
    // this one request because engine 2's state stayed 0 throughout.
    reporter.states[3] = 1;
    reporter.ReportLoudness();
    EXPECT_EQ(task->reportRequests, (std::vector<std::pair<int, int32_t>>{{3, 9}}));
}

}  // namespace SnmpView_LoudnessTestLocal
