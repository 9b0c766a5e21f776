/*
 * Tests the text format in which an event list is kept: a magic word, then one comma-separated
 * line per event with time, slot, a letter with its number, and values. Loading goes through a
 * write key of the list and saving through a read key, so the fixture's helpers take the key, run
 * the file function and give the key back. Besides the content, the tests follow the list's
 * unsaved flag, which a successful load or save clears and a failed one leaves alone. They also
 * check that neither a failed load nor a failed save damages what was there.
 */
#include "shell/EventListFile.h"

#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "tests/support/SysLogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace EventListFileTestLocal {

namespace {

// The helpers own their key in a unique_ptr, so it is released before they return and a test never
// holds one key while asking for the next.
class EventListFileTest : public ::testing::Test {
protected:
    void WriteText(const std::string& path, const std::string& text)
    {
        // Binary mode here and in ReadText keeps CR LF and LF apart, which the line end tests
        // depend on.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Load(const std::string& path)
    {
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        return EventListFile::Read(*key, path);
    }
    bool Save(const std::string& path)
    {
        std::unique_ptr<EventRKey> key(m_list.GetEventRKey());
        return EventListFile::Write(*key, path);
    }
    std::vector<RecallEvent> Events()
    {
        std::unique_ptr<EventRKey> key(m_list.GetEventRKey());
        std::vector<RecallEvent> events;
        for (int i = 0; i < key->GetCount(); ++i)
            events.push_back(key->GetEvent(i));
        return events;
    }

    SysLogCapture m_log;
    testpaths::TempDir m_dir;
    EventList m_list;
};

TEST(EventListFileLine, ParsesAndFormatsBothKinds)
{
    struct Case {
        const char* line;
        bool ok;
        const char* written;   // what the writer makes of it
    };
    // The time is eight digits, two each for hour, minute, second and frame, and the writer pads
    // it: "5" becomes "00000005", frame 5 after midnight. The line with 23595929 holds the largest
    // accepted values, and several refused lines go one beyond a limit, such as R256 or 65536.
    const Case cases[] = {
        {"10302512,3,R2,17", true, "10302512,3,R2,17"},
        {"5,1,R0,1", true, "00000005,1,R0,1"},
        {"00000503,1,P4,0,20,-6", true, "00000503,1,P4,0,20,-6"},
        {"23595929,8,P255,255,65535,32767", true, "23595929,8,P255,255,65535,32767"},
        {"00000100,2,P1,3", false, ""},            // a parameter needs all seven fields
        {"00000100,2,X1,3", false, ""},            // unknown letter
        {"00000100,2,R1", false, ""},              // too few fields
        {"24000000,1,R0,1", false, ""},            // hour 24
        {"00006000,1,R0,1", false, ""},            // minute 60
        {"00000030,1,R0,1", false, ""},            // frame 30
        {"-1,1,R0,1", false, ""},
        {"00000100,0,R0,1", false, ""},            // slot 0
        {"00000100,9,R0,1", false, ""},            // slot 9
        {"00000100,1,R256,1", false, ""},
        {"00000100,1,R0,65536", false, ""},
        {"00000100,1,P0,256,1,1", false, ""},
        {"00000100,1,P0,0,1,32768", false, ""},
        {"99999999999,1,R0,1", false, ""},          // does not fit 32 bits
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RecallEvent event;
        ASSERT_EQ(EventListFile::ParseLine(c.line, event), c.ok);
        // After a refusal the content of the event is not defined by this test, so it is neither
        // formatted nor compared.
        if (!c.ok)
            continue;
        std::string written;
        ASSERT_TRUE(EventListFile::FormatLine(event, written));
        EXPECT_EQ(written, c.written);
    }
    RecallEvent event;
    ASSERT_TRUE(EventListFile::ParseLine("10302512,3,R2,17", event));
    // A second counts 32 units although frames run from 0 to 29. 10:30:25 is 37825 seconds, times
    // 32 is 1210400, plus frame 12 gives 1210412.
    EXPECT_EQ(event.m_time.Value(), 1210412);
    // Slots are numbered from 1 in the text and from 0 in memory, so the 3 in the line becomes 2.
    EXPECT_EQ(event.m_slot, 2);
    EXPECT_EQ(event.m_marker, 'D');
    EXPECT_EQ(event.m_kind, 2);
    EXPECT_EQ(event.m_number, 17);
    ASSERT_TRUE(EventListFile::ParseLine("00000503,1,P4,0,20,-6", event));
    EXPECT_EQ(event.m_marker, '"');
    EXPECT_EQ(event.m_value, -6);
    EXPECT_EQ(event.m_number, 20);
}

TEST_F(EventListFileTest, RoundTripWritesLineFeedsOnly)
{
    const std::string path = m_dir.File("list.evl");
    WriteText(path, "HELMLISTV1\n10302512,3,R2,17\n00000503,1,P4,0,20,-6\n");
    ASSERT_TRUE(Load(path));
    EXPECT_FALSE(m_list.HasUnsavedChanges());
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].m_time, Timecode::Make(0, 0, 5, 3));   // sorted by time

    const std::string copy = m_dir.File("copy.evl");
    ASSERT_TRUE(Save(copy));
    EXPECT_EQ(ReadText(copy), "HELMLISTV1\n00000503,1,P4,0,20,-6\n10302512,3,R2,17\n");
    // Saving goes through a neighbouring file with ".tmp" appended, which must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(copy + ".tmp"));

    const auto before = Events();
    ASSERT_TRUE(Load(copy));
    const auto after = Events();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        RecallEvent a = after[i], b = before[i];
        a.m_id = b.m_id = 0;   // every insertion gets a new id
        EXPECT_EQ(a, b);
    }
}

TEST_F(EventListFileTest, ContentCases)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<uint16_t> numbers;   // the preset numbers / parameter ids in list order
        size_t logged;                   // malformed lines reported
    };
    // Damaged lines are skipped and logged without failing the load. Text after the magic word is
    // read as a line of its own: "junk" is reported, but "00000001,1,R0,4" counts as an event.
    // Events with equal times keep their file order, so 7, 9, 3 at frames of seconds 2, 1, 2 load
    // as 9, 7, 3. The over-long line is reported once, not once per piece.
    const Case cases[] = {
        {"magic and line feed", "HELMLISTV1\n", true, {}, 0},
        {"magic only", "HELMLISTV1", true, {}, 0},
        {"CR LF and blank lines", "HELMLISTV1\r\n\r\n00000001,1,R0,1\r\n\n\r\n00000002,1,R0,2\r\n", true, {1, 2}, 0},
        {"no final line end", "HELMLISTV1\n00000001,1,R0,1", true, {1}, 0},
        {"equal times keep file order", "HELMLISTV1\n00000200,1,R0,7\n00000100,1,R0,9\n00000200,1,R0,3\n", true,
         {9, 7, 3}, 0},
        {"bad lines skipped", "HELMLISTV1\n00000100,2,P1,3\nrubbish\n00000001,1,R0,1\n00000100,9,R0,1\n", true, {1},
         3},
        {"text after the magic", "HELMLISTV1junk\n00000001,1,R0,1\n", true, {1}, 1},
        {"event straight after the magic", "HELMLISTV100000001,1,R0,4\n00000002,1,R0,5\n", true, {4, 5}, 0},
        {"only an event after the magic", "HELMLISTV100000001,1,R0,4", true, {4}, 0},
        {"over-long line skipped whole", "HELMLISTV1\n00000001,1,R0,1" + std::string(140, '0') + "\n00000002,1,R0,2\n",
         true, {2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied so that the count below belongs to this case. The list is not,
        // because a successful load has to replace the events of the case before.
        m_log.Clear();
        const std::string path = m_dir.File("case.evl");
        WriteText(path, c.text);
        ASSERT_EQ(Load(path), c.ok);
        std::vector<uint16_t> numbers;
        for (const auto& e : Events())
            numbers.push_back(e.m_number);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(m_log.Lines().size(), c.logged);
        EXPECT_FALSE(m_list.HasUnsavedChanges());
    }
}

TEST_F(EventListFileTest, FailedLoadKeepsTheList)
{
    const std::string good = m_dir.File("good.evl");
    WriteText(good, "HELMLISTV1\n00000001,1,R0,1\n00000002,1,R0,2\n");
    ASSERT_TRUE(Load(good));
    {
        // The edit sets the unsaved flag, so the loop can see whether a failed load wrongly clears
        // it. The block releases the write key before the list is read again.
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        RecallEvent extra;
        extra.m_number = 3;
        key->InsertSorted(extra);   // an unsaved edit
    }
    const auto before = Events();
    const int32_t counter = m_list.GetChangeCounter();

    struct Case {
        const char* name;
        std::string path;
        std::string text;   // written when not empty
        bool logged;        // a list never saved is no fault and says nothing
    };
    const std::string directory = m_dir.File("folder.evl");
    std::filesystem::create_directory(directory);
    const Case cases[] = {
        {"missing file", m_dir.File("missing.evl"), "", false},
        {"wrong magic", m_dir.File("wrong.evl"), "HELMLISTV2\n00000001,1,R0,1\n", true},
        {"short file", m_dir.File("short.evl"), "HELM", true},
        {"a folder", directory, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty())
            WriteText(c.path, c.text);
        m_log.Clear();
        EXPECT_FALSE(Load(c.path));
        EXPECT_EQ(Events(), before);
        // An unchanged counter shows that a failed load did not even empty and refill the list.
        EXPECT_EQ(m_list.GetChangeCounter(), counter);
        EXPECT_TRUE(m_list.HasUnsavedChanges());
        const auto lines = m_log.Lines();
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(lines[0].rfind("ERROR: EventListFile::Read(): ", 0), 0u) << lines[0];
        }
    }
}

TEST_F(EventListFileTest, FailedWriteLeavesTheOldFile)
{
    const std::string path = m_dir.File("kept.evl");
    // The CR LF line ends serve as a mark: the writer puts out plain line feeds, so even a rewrite
    // with the same events would differ from this text.
    const std::string old = "HELMLISTV1\r\n00000001,1,R0,1\r\n";
    WriteText(path, old);
    ASSERT_TRUE(Load(path));
    {
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        // Each of these events takes 16 bytes as a line, about 3200 in all, far beyond the
        // 100-byte limit set below.
        for (int i = 0; i < 200; ++i) {
            RecallEvent e;
            e.m_time = Timecode::Make(1, 0, i % 60, 0);
            key->InsertSorted(e);
        }
    }
    ASSERT_TRUE(m_list.HasUnsavedChanges());

    // The file may grow to 100 bytes only: the write fails part-way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write returns an error that the code under test can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Save(path);
    // The limit and the signal handler are restored before anything is checked, as a failing check
    // could otherwise leave the limit in force for later file writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(path), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(m_list.HasUnsavedChanges());

    // A folder that does not exist cannot be written either.
    EXPECT_FALSE(Save(m_dir.File("nowhere/list.evl")));
    EXPECT_TRUE(m_list.HasUnsavedChanges());
    ASSERT_TRUE(Save(path));
    EXPECT_FALSE(m_list.HasUnsavedChanges());
}

TEST_F(EventListFileTest, EventsWithoutALineAreLeftOutAndLogged)
{
    {
        std::unique_ptr<EventWKey> key(m_list.GetEventWKey());
        RecallEvent early;   // shifted back before midnight
        // Minus 32 units is one second before midnight, a time the eight digits cannot express.
        early.m_time = Timecode(-32);
        key->InsertSorted(early);
        RecallEvent odd;
        // No letter of the text format stands for this marker, so the event has no line although
        // its time and slot are valid.
        odd.m_marker = 'X';
        odd.m_time = Timecode::Make(0, 0, 1, 0);
        odd.m_slot = 4;
        key->InsertSorted(odd);
        RecallEvent good;
        good.m_time = Timecode::Make(0, 0, 2, 0);
        good.m_number = 9;
        key->InsertSorted(good);
    }
    const std::string path = m_dir.File("partial.evl");
    m_log.Clear();
    // Leaving out events does not make the save fail; the log is where the loss shows.
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(ReadText(path), "HELMLISTV1\n00000200,1,R0,9\n");
    const auto lines = m_log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The log counts events and slots from 1, so the first event with slot 0 appears as event 1,
    // slot 1, and the one with m_slot 4 as slot 5.
    EXPECT_NE(lines[0].find("event 1 (time code -32, slot 1) cannot be stored, left out"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("event 2 (time code 32, slot 5) cannot be stored, left out"), std::string::npos)
        << lines[1];
}

TEST(EventListFilePath, CurrentListInTheDataFolder)
{
    // The folder may be given with or without its final slash; the result has exactly one.
    EXPECT_EQ(EventListFile::CurrentPath("/data/Helm/"), "/data/Helm/current.evl");
    EXPECT_EQ(EventListFile::CurrentPath("/data/Helm"), "/data/Helm/current.evl");
}

}  // namespace

}  // namespace EventListFileTestLocal
