// The Egret's log page on a simulated Egret: the names of its text logs, a manual dump into the
// common log folder with its header, the automatic retrieval's start, follow-up and one reset after
// a good file (none after a failed or empty one), and the page's place on a PC only.
#include "units/gannet_egret/AlgoEgretLogPage.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "tests/support/WaitFor.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/UiNotify.h"
#include "units/gannet_egret/EgretBall.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace AlgoEgretLogPageTestLocal {

namespace {

using namespace sysexkit;

constexpr int64_t NOW = 1700000000;   // 2023-11-14 22:13:20 UTC
constexpr uint32_t SERIAL = 0x5B0000;
// The UTC date of NOW in the form the file names use, so the two must change together. It holds
// only in UTC: two hours further east, NOW already falls on the 15th.
const std::string TODAY = "20231114";

// TZ=UTC for the test's time, the former zone back after it.
class UtcZone {
public:
    UtcZone()
    {
        // The old value is copied into m_tz before setenv runs, because setenv may invalidate the
        // pointer getenv returned. m_had tells an unset TZ from one set to an empty string, which
        // the destructor must restore differently.
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        m_tz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (m_had)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the environment alone is not enough: tzset makes the C library take up the
        // restored zone for later tests.
        tzset();
    }

private:
    std::string m_tz;
    bool m_had = false;
};

// Reads the bytes untranslated, so a check for CR LF line ends sees what was written. A file that
// cannot be opened reads as empty text.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when the file opens for reading, even if it is empty.
bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

TEST(AlgoEgretLogPageNames, CountOnFromTheLastOfTheDayAndNeverOntoAFile)
{
    UtcZone utc;
    const std::string stem = "Egret 7 " + TODAY;
    // The existing names are passed in as a list, so no folder is needed. The rules show in the
    // results: 0001, 0002, 0000 in that order give 0003, not 0001; 9999 beside 0000 and 0001 wraps
    // and stops at 0002; a counter of two digits, as in "12.txt", does not count.
    const struct { const char* name; std::vector<std::string> existing; std::string next; } cases[] = {
        {"the first of the day", {}, stem + " 0000.txt"},
        {"after 0000 and 0001", {stem + " 0000.txt", stem + " 0001.txt"}, stem + " 0002.txt"},
        {"letter case ignored, the name's own kept", {"EGRET 7 " + TODAY + " 0003.TXT"}, "EGRET 7 " + TODAY + " 0004.TXT"},
        {"one past the last, over taken counters", {stem + " 0001.txt", stem + " 0002.txt", stem + " 0000.txt"},
         stem + " 0003.txt"},
        {"another day or id not counted",
         {"Egret 7 20231113 0005.txt", "Egret 77 " + TODAY + " 0006.txt", "Egret 7 " + TODAY + " 12.txt"},
         stem + " 0000.txt"},
        {"9999 wraps to 0000", {stem + " 9999.txt"}, stem + " 0000.txt"},
        {"the wrap passes a taken 0000", {stem + " 0000.txt", stem + " 0001.txt", stem + " 9999.txt"},
         stem + " 0002.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlgoEgretLogPage::LogFileName("7", NOW, c.existing), c.next);
    }
    std::vector<std::string> full;
    // Takes all counters from 0000 to 9999, padded to four digits, so that even wrapping finds no
    // gap.
    for (int n = 0; n < 10000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s %04d.txt", stem.c_str(), n);
        full.emplace_back(name);
    }
    EXPECT_EQ(AlgoEgretLogPage::LogFileName("7", NOW, full), "") << "no free counter: no name";
}

class AlgoEgretLogPageTest : public SimUnitBallTest<EgretBall, EgretSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        // The closing slash matters: the tests build paths as folder + name with nothing between.
        folder = dir.File("logs") + "/";
        deviceHost.gaugeLogFolder = folder;
        Open("egret", EgretFamily::Record(), "Sim1_Egret_1", SERIAL);
        page = ball->GetEnginePage().GetLogPage();
        ASSERT_NE(page, nullptr);
        // Pins the page's date to NOW, without which the expected names would change with the day
        // the test runs.
        page->SetCalendarClock([] { return NOW; });
    }
    // The automatic retrieval's thread's calls with the root's passes between, which distribute the
    // device's changes (the Log page itself is hidden and not ticked), until done or failed; false
    // when neither came.
    bool Retrieve(bool& ok)
    {
        bool done = false;
        ok = true;
        // Ends on success or failure alike, and ok tells which. If the wait runs out, ok is still
        // true from the last call, so callers must check the returned value first.
        const bool ended = WaitFor([&] {
            ok = ball->ContinueLoudnessLogDump(0, done);
            ball->DistributeChangedParams();
            return done || !ok;
        }, 20000);
        return ended;
    }
    // Asks the simulated unit itself how many resets it has received. An answer without "resets="
    // gives -1, which cannot pass for a count of 0; the 7 skips the length of that key.
    int Resets() const
    {
        const std::string answer = unit->Command("log");
        const size_t at = answer.find("resets=");
        return at == std::string::npos ? -1 : std::atoi(answer.c_str() + at + 7);
    }
    void Press(ButtonBall& button) { page->Notify(NOTIFY_ACTIVATED, &button, 0); }
    void Yes() { page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0); }

    UtcZone utc;
    std::string folder;
    AlgoEgretLogPage* page = nullptr;
    // The serial number appears in decimal: 0x5B0000 gives "Egret 5963776 20231114 0000.txt".
    const std::string first = "Egret " + std::to_string(SERIAL) + " " + TODAY + " 0000.txt";
};

TEST_F(AlgoEgretLogPageTest, TheLogIsEngineZerosOnAPcOnly)
{
    EXPECT_TRUE(ball->HasLoudnessLog(0));
    for (int engine : {1, 2, 3})
        EXPECT_FALSE(ball->HasLoudnessLog(engine)) << engine;
    EgretEnginePage& engine = ball->GetEnginePage();
    // Each tab press must both show its own page and hide the other, so both are checked after
    // either press.
    engine.Notify(NOTIFY_ACTIVATED, &page->Tab(), 0);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_FALSE(engine.GetEditPage().IsVisible());
    engine.Notify(NOTIFY_ACTIVATED, &engine.GetEditPage().Tab(), 0);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(engine.GetEditPage().IsVisible());

    // The mode is set before the second ball is created, as this ball must come up without a log
    // page. Its log calls must then answer false rather than rely on a page.
    deviceHost.hardwareMode = 1;
    EgretBall controller(1, "Sim2_Egret_2");
    ASSERT_TRUE(controller.Create(&root));
    EXPECT_EQ(controller.GetEnginePage().GetLogPage(), nullptr);
    EXPECT_FALSE(controller.HasLoudnessLog(0));
    EXPECT_FALSE(controller.StartLoudnessLogDump(0));
    controller.Shutdown();
}

TEST_F(AlgoEgretLogPageTest, AManualDumpLandsInTheFolderAndShowsItsHeader)
{
    page->Notify(NOTIFY_PAGE_ACTIVE, page, 1);
    EXPECT_EQ(page->GetFileList().GetItemText(0), "") << "<No files found>";
    Press(page->GetDumpButton());
    EXPECT_EQ(page->GetPageDialog().Line(1), "'" + first + "' in the");
    Yes();
    ASSERT_TRUE(WaitFor([&] { return !Unit()->GetTransfer().IsActive(); }, 20000));
    // The page is ticked by hand after the transfer has ended and before its file list is read.
    page->Tick(0, 0);
    ASSERT_EQ(page->GetFileNames(), std::vector<std::string>{first});
    const std::string text = ReadText(folder + first);
    // rfind from position 0 equals 0 only when the text begins with the given words.
    EXPECT_EQ(text.rfind("# --- Egret log file", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("# Egret serial number " + std::to_string(SERIAL)), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "a text-mode log";
    EXPECT_EQ(Resets(), 0) << "a manual dump keeps the unit's log";

    Press(page->GetShowHeaderButton());
    // The dialog shows the header line without the "# " it has in the file; 19 is the length of
    // the compared text.
    EXPECT_EQ(page->GetPageDialog().Line(0).substr(0, 19), "--- Egret log file ");
    page->GetPageDialog().Button(0)->SendNotify(NOTIFY_ACTIVATED, 0);

    // Only the proposed name is checked. The dialog is not confirmed, so no second dump starts.
    Press(page->GetDumpButton());
    EXPECT_EQ(page->GetPageDialog().Line(1),
              "'Egret " + std::to_string(SERIAL) + " " + TODAY + " 0001.txt' in the") << "the next counter";
}

TEST_F(AlgoEgretLogPageTest, ATypedDeviceIdStaysInTheFolder)
{
    page->Notify(NOTIFY_PAGE_ACTIVE, page, 1);
    page->GetDeviceIdField().SetText("../x");
    page->Notify(NOTIFY_EDIT_DONE, &page->GetDeviceIdField(), 0);
    EXPECT_EQ(page->GetDeviceId().find('/'), std::string::npos);
    EXPECT_EQ(page->GetDeviceId().find(".."), std::string::npos);
    ASSERT_TRUE(ball->StartLoudnessLogDump(0));
    const std::string path = page->GetLastDumpPath();
    EXPECT_EQ(path.rfind(folder + "Egret ", 0), 0u) << path;
    // The search starts behind the folder's own slashes, so any slash found would come from the
    // typed id.
    EXPECT_EQ(path.find('/', folder.size()), std::string::npos) << path;
}

TEST_F(AlgoEgretLogPageTest, TheAutomaticRetrievalResetsTheLogOnceAfterAGoodFile)
{
    deviceHost.autoLogging = true;
    ASSERT_TRUE(ball->StartLoudnessLogDump(0));
    ASSERT_TRUE(WaitFor([&] { return !Unit()->GetTransfer().IsActive(); }, 20000));
    bool done = false;
    EXPECT_TRUE(ball->ContinueLoudnessLogDump(0, done));
    EXPECT_FALSE(done);
    // A repeated call must neither finish the retrieval nor send the Reset itself. No changes are
    // distributed up to here, so the unit still counts no reset.
    EXPECT_TRUE(ball->ContinueLoudnessLogDump(0, done));
    EXPECT_NE(ball->GetParamValue(ParamGroupEgret::TYPE, ParamGroupEgret::GROUP, ParamGroupEgret::RESET), 1)
        << "the retrieval's thread leaves the Reset to the UI thread's tick";
    EXPECT_EQ(Resets(), 0);
    bool ok = false;
    // Retrieve distributes the changes between its calls, which lets the pending Reset go out and
    // the retrieval finish.
    ASSERT_TRUE(Retrieve(ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Exists(folder + first));
    EXPECT_EQ(Resets(), 1);
    EXPECT_EQ(page->GetLastDumpPath(), folder + first);

    // The unit's log is now empty: the next retrieval writes nothing and resets nothing.
    ASSERT_TRUE(ball->StartLoudnessLogDump(0));
    ASSERT_TRUE(Retrieve(ok));
    EXPECT_TRUE(ok);
    // The first file still exists, so this also shows that the second retrieval chose another
    // name.
    EXPECT_FALSE(Exists(page->GetLastDumpPath()));
    EXPECT_EQ(Resets(), 1);
}

TEST_F(AlgoEgretLogPageTest, AFailedRetrievalSendsNoReset)
{
    deviceHost.autoLogging = true;
    ASSERT_EQ(unit->Command("log-stop 1"), "OK");
    ASSERT_TRUE(ball->StartLoudnessLogDump(0));
    bool done = false;
    ASSERT_TRUE(AdvanceUntil(clock, [&] { return !ball->ContinueLoudnessLogDump(0, done); }, 1001, 30));
    EXPECT_FALSE(done);
    // The failure must last: further ticks and calls neither turn it into success nor send a late
    // Reset.
    for (int i = 0; i < 3; ++i) {
        page->Tick(0, 0);
        EXPECT_FALSE(ball->ContinueLoudnessLogDump(0, done));
    }
    EXPECT_EQ(Resets(), 0);
    EXPECT_FALSE(Exists(folder + first));
}

}  // namespace

}  // namespace AlgoEgretLogPageTestLocal
