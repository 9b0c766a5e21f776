// The fader-board task against the simulated fader board on a pseudo-terminal that the COM-number
// mapping points at. Every time-out runs on the manual clock; the board answers in real time.
#include "shell/FaderTask.h"

#include "comm/port/PortPathSource.h"
#include "platform/posix/TickClock.h"
#include "resources/ResourceTable.h"
#include "tests/comm/SimProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WatchedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FaderTaskTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int COM = 1;

// The program's own firmware image: version bytes, then the image.
Bytes FirmwareResource()
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindRawResource(131, data, size))
        return {};
    return Bytes(data, data + size);
}

class FaderTaskTest : public ::testing::Test {
protected:
    FaderTaskTest()
    {
        m_paths.SetComPortPath(COM, m_dir.File("com1"));
    }
    ~FaderTaskTest() override
    {
        m_task.reset();
        m_board.reset();
    }

    // A board with a fresh log (the simulator appends to it).
    void StartBoard(const std::vector<std::string>& extra = {})
    {
        std::filesystem::remove(m_dir.File("fb.log"));
        std::filesystem::remove(m_dir.File("image.bin"));
        std::vector<std::string> args = {"--pty-link", m_dir.File("com1"), "--control", m_dir.File("fb.ctl"),
                                         "--log", m_dir.File("fb.log"), "--image-out", m_dir.File("image.bin")};
        args.insert(args.end(), extra.begin(), extra.end());
        m_board = std::make_unique<SimProcess>("fader_board.py", args);
        ASSERT_TRUE(m_board->IsReady());
    }
    // The task with an image of version major.minor (none when `image` is empty), started.
    void StartTask(const Bytes& image = {}, uint8_t major = 1, uint8_t minor = 11)
    {
        m_task = std::make_unique<FaderTask>(COM, m_paths);
        if (!image.empty()) {
            ASSERT_TRUE(m_task->SetFirmwareImage(major, minor, image.data(), static_cast<int>(image.size())));
        }
        m_start = m_clock.Milliseconds();
        ASSERT_TRUE(m_task->Start());
    }
    // Board 1.10 and the stand-in firmware 1.11 as the program carries it.
    void StartTaskWithResource()
    {
        const Bytes resource = FirmwareResource();
        ASSERT_GE(resource.size(), 3u);
        StartTask(Bytes(resource.begin() + 2, resource.end()), resource[0], resource[1]);
    }

    std::string Ctl(const std::string& line) { return SimProcess::Control(m_dir.File("fb.ctl"), line); }
    // A number field of the board's state ("null" reads -1).
    int BoardField(const std::string& name)
    {
        const std::string s = Ctl("state");
        const size_t at = s.find("\"" + name + "\":");
        if (at == std::string::npos)
            return -2;
        const std::string value = s.substr(at + name.size() + 3);
        return value.rfind("null", 0) == 0 ? -1 : std::atoi(value.c_str());
    }
    std::vector<std::string> BoardLog()
    {
        std::ifstream in(m_dir.File("fb.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool BoardLogHas(const std::string& line)
    {
        const auto lines = BoardLog();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The board's log from the first line equal to `from` on.
    std::vector<std::string> BoardLogFrom(const std::string& from)
    {
        auto lines = BoardLog();
        const auto it = std::find(lines.begin(), lines.end(), from);
        return std::vector<std::string>(it, lines.end());
    }

    int32_t State()
    {
        int percent = -1;
        return m_task->GetUploadState(percent);
    }
    // Moves the manual clock on in steps while the task works, until `condition` holds.
    bool PumpUntil(const std::function<bool()>& condition, uint32_t step = 20, int realMs = 20000)
    {
        return WaitFor(
            [&] {
                if (condition())
                    return true;
                m_clock.Advance(step);
                return false;
            },
            realMs, 2);
    }
    // While the task waits for the board (it reads its deadline every pass): lets it run whole passes
    // at the clock's time, then lets the board take in what the task wrote meanwhile (each control
    // command is one turn of its loop). What is not in the board's log then was not sent.
    bool Settle() { return m_clock.WaitForReaders() && Ctl("ping") == "OK" && Ctl("ping") == "OK"; }
    // Past the task's settling time to its version request, then the board's answer.
    void RunUpToDate()
    {
        ASSERT_TRUE(PumpUntil([&] { return State() == FaderTask::FADER_BOARD_RUNNING; }));
    }

    WatchedClock m_clock;   // destroyed after the task that reads it
    SysLogCapture m_log;
    testpaths::TempDir m_dir;
    PortPathSource m_paths;
    std::unique_ptr<SimProcess> m_board;
    std::unique_ptr<FaderTask> m_task;
    uint32_t m_start = 0;
};

TEST_F(FaderTaskTest, UploadsNewerFirmwareWithItsFraming)
{
    struct Case {
        const char* name;
        Bytes image;   // empty: the program's resource 131
        int frames;
    };
    Bytes ten(10);
    for (size_t i = 0; i < ten.size(); ++i)
        ten[i] = static_cast<uint8_t>(0xF0 + i);   // raw bytes, bit 7 set
    const Bytes resource = FirmwareResource();
    ASSERT_EQ(resource.size(), 1002u);
    EXPECT_EQ(resource[0], 1);
    EXPECT_EQ(resource[1], 11);
    const Case cases[] = {
        {"the program's image: 1000 bytes, 334 frames", {}, 334},
        {"10 bytes: 4 frames, the last padded with two zero bytes", ten, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard({"--version", "1.10"});
        if (c.image.empty())
            StartTaskWithResource();
        else
            StartTask(c.image, 1, 11);
        const Bytes image = c.image.empty() ? Bytes(resource.begin() + 2, resource.end()) : c.image;

        ASSERT_TRUE(PumpUntil([&] { return BoardLogHas("99 00 00"); }));
        // 1.10 is older than 1.11: the board is sent into its loader and loaded; the clock stands still.
        std::vector<int> percents;
        ASSERT_TRUE(WaitFor([&] {
            int percent = -1;
            if (m_task->GetUploadState(percent) == FaderTask::FADER_BOARD_UPLOADING)
                percents.push_back(percent);
            return BoardLogHas("LOADER DONE bytes=" + std::to_string(c.frames * 3));
        }));
        EXPECT_TRUE(BoardLogHas("94 00 00"));
        EXPECT_TRUE(BoardLogHas("LOADER COUNT " + std::to_string(c.frames)));
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        for (int p : percents)
            EXPECT_TRUE(p >= 0 && p <= 100) << p;

        // After a rest the board is asked for its version again and now runs.
        RunUpToDate();
        EXPECT_EQ(BoardLogFrom("94 00 00"), (std::vector<std::string>{"94 00 00", "LOADER COUNT " + std::to_string(c.frames),
                                                                    "LOADER DONE bytes=" + std::to_string(c.frames * 3),
                                                                    "99 00 00"}));
        std::ifstream in(m_dir.File("image.bin"), std::ios::binary);
        const Bytes loaded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Bytes expected = image;
        expected.resize(static_cast<size_t>(c.frames) * 3, 0);
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(BoardField("uploads"), 1);
        m_task.reset();
        m_board.reset();
    }
}

TEST_F(FaderTaskTest, OpensTheMappedLineAt9600AndRunsAnUpToDateBoard)
{
    struct Case {
        const char* name;
        const char* version;
        bool withImage;
    };
    const Case cases[] = {
        {"same version", "1.11", true},
        {"newer minor", "1.12", true},
        {"newer major", "2.0", true},
        {"no image handed over", "1.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoard({"--version", c.version});
        if (c.withImage)
            StartTaskWithResource();
        else
            StartTask();
        EXPECT_EQ(State(), FaderTask::FADER_BOARD_WAITING);
        RunUpToDate();
        EXPECT_EQ(BoardLog(), std::vector<std::string>{"99 00 00"});
        EXPECT_EQ(BoardField("uploads"), 0);
        const std::string line = Ctl("line");
        for (const char* word : {"speed=9600", "stop=1", "crtscts=off", "ixon=off", "ixoff=off", "icanon=off",
                                 "echo=off", "opost=off"})
            EXPECT_NE(line.find(word), std::string::npos) << line;
        m_task.reset();
        m_board.reset();
    }
}

TEST_F(FaderTaskTest, BoardInItsLoaderIsLoadedAtOnceAndOnlyOnce)
{
    StartBoard({"--version", "1.10", "--start-in-loader"});
    StartTaskWithResource();
    // The board's 0x98 waits on the line while the task settles; it is the first byte the task reads.
    // The clock stops once the task uploads, so a slow board does not run the task into its time-out.
    ASSERT_TRUE(PumpUntil([&] { return State() == FaderTask::FADER_BOARD_UPLOADING; }));
    ASSERT_TRUE(WaitFor([&] { return BoardLogHas("LOADER COUNT 334"); }));
    EXPECT_FALSE(BoardLogHas("99 00 00")) << "no version request before the upload";
    ASSERT_TRUE(WaitFor([&] { return BoardLogHas("LOADER DONE bytes=1002"); }));
    RunUpToDate();

    // Only one upload per run: a second loader request fails the board; a late version reply
    // brings it back to running.
    ASSERT_EQ(Ctl("send 98"), "OK");
    ASSERT_TRUE(WaitFor([&] { return State() == FaderTask::FADER_BOARD_FAILED; }));
    EXPECT_EQ(m_log.Count("ERROR: FaderTask::UploadFirmware(): the fader board asks for firmware a second time"), 1u);
    ASSERT_EQ(Ctl("send 99 01 0A"), "OK");
    ASSERT_TRUE(WaitFor([&] { return State() == FaderTask::FADER_BOARD_RUNNING; }));
    EXPECT_EQ(BoardField("uploads"), 1);
    EXPECT_FALSE(BoardLogHas("94 00 00"));
}

TEST_F(FaderTaskTest, UploadThatStallsEndsAfterFiveSecondsAndTheVersionIsAskedAgain)
{
    // 9780 bytes are announced as 3260 frames (0xBC 0x0C 0x00); the board stops asking after two.
    StartBoard({"--version", "1.10", "--stall-after", "2", "--upload-timeout-ms", "100"});
    Bytes image(9780);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i);
    StartTask(image, 1, 11);
    ASSERT_TRUE(PumpUntil([&] { return BoardLogHas("99 00 00"); }));
    ASSERT_TRUE(WaitFor([&] { return BoardField("upload_frames") == 2; }));
    EXPECT_TRUE(BoardLogHas("LOADER COUNT 3260"));
    const uint32_t lastAsk = m_clock.Milliseconds();   // the clock stood still since the board last asked
    int percent = -1;
    EXPECT_EQ(m_task->GetUploadState(percent), FaderTask::FADER_BOARD_UPLOADING);
    EXPECT_EQ(percent, 6 * 100 / 9780);
    // The board gives up on its own clock, the real one; the task's clock stands still until it has,
    // so the version the task asks for next cannot reach a board still taking frames, however
    // slowly the board runs.
    ASSERT_TRUE(WaitFor([&] { return BoardLogHas("LOADER ABORTED frames=2 of 3260"); }));
    EXPECT_EQ(State(), FaderTask::FADER_BOARD_UPLOADING);

    ASSERT_TRUE(PumpUntil([&] { return State() != FaderTask::FADER_BOARD_UPLOADING; }, 10));
    EXPECT_GE(m_clock.Milliseconds() - lastAsk, FaderTask::REPLY_TIMEOUT_MS);
    EXPECT_EQ(m_log.Count("stopped asking after 6 of 9780 bytes"), 1u);
    // The board still says 1.10; after the one upload that is accepted.
    RunUpToDate();
    EXPECT_EQ(BoardLogFrom("LOADER ABORTED frames=2 of 3260"),
              (std::vector<std::string>{"LOADER ABORTED frames=2 of 3260", "99 00 00"}));
}

TEST_F(FaderTaskTest, SilentBoardFailsAfterFiveSecondsAndALateReplyRecovers)
{
    StartBoard({"--silent"});
    StartTask();
    ASSERT_TRUE(PumpUntil([&] { return BoardLogHas("99 00 00"); }));
    ASSERT_TRUE(PumpUntil([&] {
        const bool failed = State() == FaderTask::FADER_BOARD_FAILED;
        if (!failed) {
            EXPECT_LT(m_clock.Milliseconds() - m_start, FaderTask::SETTLE_MS + FaderTask::REPLY_TIMEOUT_MS + 2000);
        }
        return failed;
    }));
    EXPECT_GE(m_clock.Milliseconds() - m_start, FaderTask::SETTLE_MS + FaderTask::REPLY_TIMEOUT_MS);
    EXPECT_EQ(m_log.Count("ERROR: FaderTask::Act(): the fader board on COM1 does not answer"), 1u);

    ASSERT_EQ(Ctl("silence off"), "OK");
    ASSERT_EQ(Ctl("send 99 01 0B"), "OK");
    ASSERT_TRUE(WaitFor([&] { return State() == FaderTask::FADER_BOARD_RUNNING; }));
}

TEST_F(FaderTaskTest, PortThatCannotBeOpenedFailsAfterTenSecondsAndIsTriedEverySecond)
{
    StartTask();   // nothing at the mapped path yet
    ASSERT_TRUE(PumpUntil([&] {
        const bool failed = State() == FaderTask::FADER_BOARD_FAILED;
        if (!failed) {
            EXPECT_LT(m_clock.Milliseconds() - m_start, FaderTask::OPEN_TIMEOUT_MS + FaderTask::OPEN_RETRY_MS + 2000);
        }
        return failed;
    }));
    EXPECT_GE(m_clock.Milliseconds() - m_start, FaderTask::OPEN_TIMEOUT_MS);
    // Still trying: a board that appears later is found, checked and run.
    ASSERT_TRUE(PumpUntil([&] { return m_clock.Milliseconds() - m_start > 30000; }, 100));
    EXPECT_EQ(State(), FaderTask::FADER_BOARD_FAILED);
    EXPECT_EQ(m_log.Count("ERROR: FaderTask::Connect(): cannot open the fader board's port COM1"), 1u);
    StartBoard();
    RunUpToDate();
}

TEST_F(FaderTaskTest, LineThatGoesAwayIsOpenedAgain)
{
    StartBoard();
    StartTask();
    RunUpToDate();
    ASSERT_EQ(Ctl("unplug"), "OK");
    ASSERT_TRUE(WaitFor([&] { return State() == FaderTask::FADER_BOARD_WAITING; }));
    ASSERT_EQ(Ctl("replug").rfind("OK /dev/pts/", 0), 0u);
    RunUpToDate();
    EXPECT_EQ(BoardLog(), (std::vector<std::string>{"99 00 00", "99 00 00"}));
}

TEST_F(FaderTaskTest, MovesAndSettingsWaitForTheBoardAndMerge)
{
    StartBoard({"--silent"});
    StartTask();
    FaderFrame first;
    first.mask = 0x01;
    first.position[0] = 10;
    m_task->SetFaderPositions(first);
    FaderFrame second;   // fader 1 again (the later position wins), faders 2 and 5
    second.mask = 0x13;
    second.position[0] = 20;
    second.position[1] = 100;
    second.position[4] = 224;
    second.position[2] = 50;   // not in the mask
    m_task->SetFaderPositions(second);
    m_task->SetBrightness(200);
    m_task->SetTouchEnable(true);
    m_task->SetTouchThresholds(130, 5);

    ASSERT_TRUE(PumpUntil([&] { return BoardLogHas("99 00 00"); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(BoardLog(), std::vector<std::string>{"99 00 00"}) << "nothing goes out before the board runs";

    ASSERT_EQ(Ctl("silence off"), "OK");
    ASSERT_EQ(Ctl("send 99 01 0B"), "OK");
    ASSERT_TRUE(WaitFor([&] { return BoardLog().size() >= 9; }));
    EXPECT_EQ(BoardLog(), (std::vector<std::string>{"99 00 00", "87 01 07", "88 06 07", "8B 0E 03", "95 13 00",
                                                   "93 7F 00", "9B 00 01", "97 07 0F", "96 00 05"}));

    // Faders 2 and 5 in one command; settings out of range from below.
    FaderFrame third;
    third.mask = 0x12;
    third.position[1] = 0;
    third.position[4] = 1;
    m_task->SetFaderPositions(third);
    m_task->SetBrightness(-5);
    m_task->SetTouchEnable(false);
    ASSERT_TRUE(WaitFor([&] { return BoardLog().size() >= 14; }));
    EXPECT_EQ(BoardLogFrom("88 00 03"), (std::vector<std::string>{"88 00 03", "8B 00 04", "95 12 00", "93 00 00",
                                                                 "9B 00 00"}));
    EXPECT_EQ(BoardField("brightness"), 0);
    EXPECT_EQ(BoardField("touch"), 0);
    EXPECT_EQ(BoardField("ac"), 127);
    EXPECT_EQ(BoardField("dc"), 5);

    // The commanded positions are the current ones, without a moved bit.
    FaderState state;
    EXPECT_FALSE(m_task->GetFaderState(state));
}

TEST_F(FaderTaskTest, EchoesOfAMoveAreIgnoredFor200Milliseconds)
{
    StartBoard({"--echo-ms", "20"});
    StartTask();
    RunUpToDate();
    FaderFrame move;
    move.mask = 0x01;
    move.position[0] = 100;
    m_task->SetFaderPositions(move);
    ASSERT_TRUE(WaitFor([&] { return BoardLogHas("95 01 00"); }));
    const uint32_t moved = m_clock.Milliseconds();

    // The board's own echo 20 ms later, and the operator 150 ms later: both still travel.
    ASSERT_TRUE(WaitFor([&] { return BoardField("echoes") == 1; }));   // ahead of the operator on the line
    m_clock.Set(moved + 150);
    ASSERT_EQ(Ctl("position 1 120"), "OK");
    ASSERT_EQ(Ctl("touch 2 1"), "OK");   // arrives after the report, so the report has been seen
    FaderState state;
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
    EXPECT_EQ(state.moved, 0);
    EXPECT_EQ(state.touchChanged, 0x02);
    EXPECT_EQ(state.position[0], 100);

    // Other faders are not held back.
    ASSERT_EQ(Ctl("position 3 40"), "OK");
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
    EXPECT_EQ(state.moved, 0x04);
    EXPECT_EQ(state.position[2], 40);

    m_clock.Set(moved + 250);
    ASSERT_EQ(Ctl("position 1 130"), "OK");
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
    EXPECT_EQ(state.moved, 0x01);
    EXPECT_EQ(state.position[0], 130);
}

TEST_F(FaderTaskTest, PositionReportsAndTouches)
{
    StartBoard();
    StartTask();
    RunUpToDate();
    m_task->GetFaderEvent().Reset();
    const struct {
        const char* name;
        int sent;       // what the board's control is told (raw value sent is this + 3)
        int position;
    } positions[] = {
        {"value 0", -3, 0},   {"value 2", -1, 0},  {"value 3", 0, 0},     {"value 4", 1, 1},
        {"middle", 112, 112}, {"top", 224, 224},   {"value 228", 225, 224}, {"value 255", 252, 224},
    };
    for (const auto& c : positions) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Ctl("position 4 " + std::to_string(c.sent)), "OK");
        FaderState state;
        ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
        EXPECT_EQ(state.moved, 0x08);
        EXPECT_EQ(state.touchChanged, 0);
        EXPECT_EQ(state.position[3], c.position);
        EXPECT_FALSE(m_task->GetFaderState(state)) << "reported once";
        // The event is raised once the task has read all the board sent, just after the state.
        EXPECT_TRUE(WaitFor([&] { return m_task->GetFaderEvent().IsSet(); }));
        m_task->GetFaderEvent().Reset();
    }

    // A touch changes only the touch masks; the touched mask and the positions stay.
    ASSERT_EQ(Ctl("touch 6 1"), "OK");
    FaderState state;
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
    EXPECT_EQ(state.touchChanged, 0x20);
    EXPECT_EQ(state.touched, 0x20);
    EXPECT_EQ(state.moved, 0);
    EXPECT_EQ(state.position[3], 224);
    EXPECT_EQ(m_task->GetTouchedMask(), 0x20);
    EXPECT_FALSE(m_task->GetFaderState(state));
    EXPECT_EQ(m_task->GetTouchedMask(), 0x20);
    ASSERT_EQ(Ctl("touch 6 0"), "OK");
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state); }));
    EXPECT_EQ(state.touchChanged, 0x20);
    EXPECT_EQ(state.touched, 0);
    EXPECT_EQ(m_task->GetTouchedMask(), 0);

    // After line noise (which may hold frames of its own) reports are still framed.
    ASSERT_EQ(Ctl("garbage 300"), "OK");
    ASSERT_EQ(Ctl("position 1 7"), "OK");
    ASSERT_TRUE(WaitFor([&] { return m_task->GetFaderState(state) && state.position[0] == 7; }));
    EXPECT_EQ(state.moved & 0x01, 0x01);
}

TEST_F(FaderTaskTest, CallersOnOtherThreadsWhileTheBoardReports)
{
    StartBoard({"--echo-ms", "5"});
    StartTask();
    RunUpToDate();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; !stop.load(); ++i) {
            FaderFrame frame;
            frame.mask = static_cast<uint8_t>(1u << (i % FADER_COUNT));
            frame.position[i % FADER_COUNT] = static_cast<uint8_t>(i % 225);
            m_task->SetFaderPositions(frame);
            m_task->SetBrightness(i % 128);
            m_task->SetTouchThresholds(i % 128, 127 - i % 128);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));   // paced like an operator, so the task's passes get the lock too
        }
    });
    threads.emplace_back([&] {
        while (!stop.load()) {
            FaderState state;
            if (m_task->GetFaderState(state))
                reads.fetch_add(1);
            m_task->GetTouchedMask();
            int percent = 0;
            m_task->GetUploadState(percent);
        }
    });
    for (int i = 0; i < 40; ++i) {
        Ctl("touch " + std::to_string(i % 6 + 1) + " " + std::to_string(i % 2));
        m_clock.Advance(30);
    }
    EXPECT_TRUE(WaitFor([&] { return reads.load() > 0; }));
    stop.store(true);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(State(), FaderTask::FADER_BOARD_RUNNING);
}

TEST(FaderTaskImage, OnlyTheFirstValidImageCounts)
{
    PortPathSource paths;
    FaderTask task(COM, paths);
    const Bytes big(FaderTask::MAX_IMAGE_LENGTH + 1, 1);
    const Bytes image(3, 2);
    EXPECT_FALSE(task.SetFirmwareImage(1, 11, image.data(), 0));
    EXPECT_FALSE(task.SetFirmwareImage(1, 11, nullptr, 3));
    EXPECT_FALSE(task.SetFirmwareImage(1, 11, big.data(), static_cast<int>(big.size())));
    EXPECT_TRUE(task.SetFirmwareImage(1, 11, big.data(), FaderTask::MAX_IMAGE_LENGTH));
    EXPECT_FALSE(task.SetFirmwareImage(1, 12, image.data(), 3));
    int percent = -1;
    EXPECT_EQ(task.GetUploadState(percent), FaderTask::FADER_BOARD_WAITING);
    EXPECT_EQ(percent, -1) << "percent is set only while uploading";
    EXPECT_EQ(task.GetPort(), COM);
}

}  // namespace

}  // namespace FaderTaskTestLocal
