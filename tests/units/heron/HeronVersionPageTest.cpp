// The Heron's version page: the version-info file against the unit's words, and "Reset to Defaults".
#include "units/heron/HeronSystemPage.h"

#include "device/avocet/AvocetVersionInfo.h"
#include "tests/platform/net/HttpTestServer.h"
#include "tests/support/TestPaths.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace HeronVersionPageTestLocal {

using herontest::HeronPageTest;
using W = herontest::RecordingHeron::Write;
using Version = HeronSystemPage::VersionPage;

// The host with a version-info file and the application's own version.
class VersionHost : public devtest::FakeDeviceHost {
public:
    std::string GetVersionInfoPath() override { return path; }
    std::string GetApplicationVersion() override { return "1.2.0"; }
    std::string path;
};

class HeronVersionTest : public HeronPageTest {
protected:
    // The version file is written before a test opens the page, which reads it through the host's
    // path. Its Heron line carries 1.70.00, the version the tests hold the unit's own version
    // against.
    void SetUp() override
    {
        HeronPageTest::SetUp();
        host = std::make_unique<VersionHost>();
        host->path = dir.File("VersionInfo.txt");
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
        // the file closed before the page can read it.
        std::ofstream(host->path) << "DATE 2026.02.07\r\nHeron 1.02; 1.70.00; 1.20.05;\r\n";
    }
    void TearDown() override
    {
        // The test's own host goes first, then the fixture's is installed again, so the base
        // TearDown does not run against a destroyed host.
        host.reset();
        DeviceHost::Install(&deviceHost);
        HeronPageTest::TearDown();
    }
    // Reaches the version page through the two tab activations. A test that checks the page's
    // first display sets the unit's words before this call; later changes need Distribute().
    Version& OpenVersion()
    {
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        HeronSystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        system.Setup().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Version& page = system.Setup().Version();
        EXPECT_TRUE(page.IsVisible());
        return page;
    }
    // Plays a press in the dialog by handing the page a button that carries only the id. The
    // assertion leaves this helper alone, not the calling test, so the test goes on after a
    // failure here.
    void Answer(Version& page, int32_t id)
    {
        ASSERT_NE(page.Dialog().GetParent(), nullptr) << "the question is shown";
        ButtonBall probe;
        probe.SetId(id);
        page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    }

    testpaths::TempDir dir;
    std::unique_ptr<VersionHost> host;
};

TEST_F(HeronVersionTest, TheUnitAgainstTheVersionFile)
{
    System(2003, 4711);
    // Older than the file's 1.70.00, so the unit's row gets its note. Together with the build in
    // 2005 it reads "1.69.00 - 812".
    System(2004, AvocetVersionInfo::Pack(1, 69, 0));
    System(2005, 812);
    System(2006, AvocetVersionInfo::Pack(1, 69, 0));   // the first DSP: version, build
    // Build 900 differs from the unit's 812, yet the first DSP's row stays hidden below: equal
    // versions are enough to hide it.
    System(2007, 900);
    System(2008, AvocetVersionInfo::Pack(1, 69, 1));   // the second DSP differs from the first
    System(2009, 901);
    // Word 0 differs from word 2000 here, 38 against 40, which brings up the control row with both
    // numbers. Once 0 becomes 40 as well, the row goes.
    System(0, 38);
    System(2000, 40);
    Version& page = OpenVersion();
    EXPECT_EQ(page.Latest().Text(), "2026.02.07");
    // The serial number is padded with zeros to seven digits: 4711 becomes 0004711.
    EXPECT_EQ(page.Value(Version::ROW_SERIAL).Text(), "0004711");
    EXPECT_EQ(page.Value(Version::ROW_APP).Text(), "1.2.0");
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "1.69.00 - 812");
    EXPECT_TRUE(page.Note(Version::ROW_UNIT).IsVisible());
    EXPECT_FALSE(page.Note(Version::ROW_APP).IsVisible());
    EXPECT_FALSE(page.Value(Version::ROW_DSP1).IsVisible());   // as the unit's own version
    EXPECT_TRUE(page.Value(Version::ROW_DSP2).IsVisible());
    EXPECT_EQ(page.Value(Version::ROW_DSP2).Text(), "1.69.01 - 901");
    EXPECT_TRUE(page.Value(Version::ROW_CONTROL).IsVisible());
    EXPECT_EQ(page.Value(Version::ROW_CONTROL).Text(), "Helm: 40");
    EXPECT_EQ(page.Frame(Version::ROW_CONTROL).Text(), "Heron: 38");
    EXPECT_FALSE(page.Value(Version::ROW_STATUS).IsVisible());

    // A newer unit later: the note goes, the layout row follows the change of 0.
    System(2004, AvocetVersionInfo::Pack(1, 70, 0));
    System(0, 40);
    // The open page takes up the two new words only when they are distributed, so the checks have
    // to follow this call.
    Distribute();
    EXPECT_FALSE(page.Value(Version::ROW_CONTROL).IsVisible());
    EXPECT_FALSE(page.Note(Version::ROW_UNIT).IsVisible());
}

TEST_F(HeronVersionTest, ResetToDefaultsAsksFirst)
{
    Version& page = OpenVersion();
    page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
    Answer(page, DialogBall::ID_NO);
    // No closes the question and leaves 2001 unwritten.
    EXPECT_TRUE(WritesTo(2001).empty());
    EXPECT_EQ(page.Dialog().GetParent(), nullptr);

    page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
    Answer(page, DialogBall::ID_YES);
    EXPECT_EQ(WritesTo(2001), (std::vector<W>{{0, 1, 2001, 1}}));
    // Yes replaces the question with a message that needs its own OK. Answer() also checks that it
    // is shown, and the count below proves that OK does not write 2001 a second time.
    Answer(page, DialogBall::ID_OK);   // "Reset to defaults. Please reboot the device."
    EXPECT_EQ(page.Dialog().GetParent(), nullptr);
    EXPECT_EQ(WritesTo(2001).size(), 1u);
}

TEST_F(HeronVersionTest, UpdateInfoFetchesTheFileAndReadsItAgain)
{
    HttpTestServer server;
    ASSERT_TRUE(server.Running());
    // Binary mode keeps the \r\n line ends as they are written, whatever the platform.
    std::ofstream(server.Root() / "VersionInfo.txt", std::ios::binary)
        << "DATE 2026.03.01\r\nHeron 1.02; 1.71.00; 1.20.05;\r\n";
    // Declared outside the block because the URL has to outlive the server whose port it names.
    std::string refused;
    {
        HttpTestServer closed;   // a port that was just free and is closed again
        ASSERT_TRUE(closed.Running());
        refused = closed.Url("VersionInfo.txt");
    }
    // The order matters, as both cases share one page and one file. The refused fetch has to leave
    // the date 2026.02.07 in place; after the served one the file holds 2026.03.01.
    const struct {
        const char* name;
        std::string url;
        const char* result;
        bool warning;
        const char* latest;
    } cases[] = {
        {"refused", refused, "Web connection failed", true, "2026.02.07"},
        {"served", server.Url("VersionInfo.txt"), "Version info updated", false, "2026.03.01"},
    };
    Version& page = OpenVersion();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->versionInfoUrl = c.url;
        page.Notify(NOTIFY_ACTIVATED, &page.UpdateInfoButton(), 0);
        ASSERT_NE(page.Dialog().GetParent(), nullptr);
        EXPECT_EQ(page.Dialog().Line(0), "Retrieving version info from the web");
        // The result is looked for only after the download has ended and the page has had a tick.
        // Without the wait the check would race the download.
        page.WaitForDownload();
        page.Tick(1, 10);
        ASSERT_GE(page.Dialog().LineCount(), 1);
        EXPECT_EQ(page.Dialog().Line(0), c.result);
        // Compares two truth values, so a warning sign on the successful fetch fails just as a
        // missing one on the refused fetch does.
        EXPECT_EQ(page.Dialog().Symbol() == DialogBall::SYMBOL_WARNING, c.warning);
        EXPECT_EQ(page.Latest().Text(), c.latest) << "the file read again";
        Answer(page, DialogBall::ID_OK);
        EXPECT_EQ(page.Dialog().GetParent(), nullptr);
    }
}

}  // namespace HeronVersionPageTestLocal
