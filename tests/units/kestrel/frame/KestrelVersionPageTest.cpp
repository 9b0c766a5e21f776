// The Kestrel's version page: its status words 8000 above the four-engine units', its line of the
// version-info file, its table versions 54 and 24 with the unit's named "Kestrel", and its reset
// through 10001.
#include "units/kestrel/frame/KestrelSystemPage.h"

#include "device/avocet/AvocetVersionInfo.h"
#include "device/avocet/AvocetVersionTexts.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelBall.h"

#include <gtest/gtest.h>

#include <string>

namespace KestrelVersionPageTestLocal {

using Version = AvocetVersionPage;
using Setup = KestrelSystemPage::SetupPage;

uint32_t V(int major, int minor, int patch) { return AvocetVersionInfo::Pack(major, minor, patch); }

// The rows for the Kestrel's words in each display: the conflict line by the unit's tables, the
// table rows by their difference from 54 and 24, the new-software block in place of the table rows.
TEST(KestrelVersionRows, NormalConflictAndNewSoftwareDisplays)
{
    const Version::Words& words = Setup::kVersionWords;
    const struct {
        const char* name;
        bool conflict, older;
        uint32_t control, status;
        const char* conflictLine;   // null: no conflict block
        const char* controlText;    // null: the row hidden
        const char* controlFrame;
        const char* statusText;
        const char* statusFrame;
        bool newSoftware;
    } cases[] = {
        {"the tables this program speaks", false, false, 54, 24, nullptr, nullptr, "", nullptr, "", false},
        {"control table 55", false, false, 55, 24, nullptr, "Helm: 54", "Kestrel: 55", nullptr, "", false},
        {"status table 23", false, false, 54, 23, nullptr, nullptr, "", "Helm: 24", "Kestrel: 23", false},
        {"older tables: the new-software block", false, true, 53, 24, nullptr, nullptr, "", nullptr, "", true},
        {"conflict 53/23: the unit's software", true, false, 53, 23,
         "The helm cannot control this device as the Kestrel SW", nullptr, "", nullptr, "", false},
        {"conflict 55/24: this program", true, false, 55, 24, "The helm cannot control this device as the Helm",
         nullptr, "", nullptr, "", false},
        {"conflict 54/25: this program", true, false, 54, 25, "The helm cannot control this device as the Helm",
         nullptr, "", nullptr, "", false},
        {"conflict with current tables: no line of its own", true, false, 54, 24, "", nullptr, "", nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetVersionTexts::Inputs in;
        in.family = words.family;
        in.expectedControl = words.control;
        in.expectedStatus = words.status;
        in.secondDspDevelopOnly = words.secondDspDevelopOnly;
        in.conflict = c.conflict;
        in.newerUnit = c.older;
        in.control = c.control;
        in.status = c.status;
        in.serial = 7654321;
        in.unitVersion = V(1, 2, 0);
        in.unitBuild = 812;
        in.dspVersion = {V(1, 0, 3), V(1, 0, 4)};
        const AvocetVersionTexts::Shown s = AvocetVersionTexts::Compute(in);
        EXPECT_EQ(s.conflict, c.conflictLine != nullptr);
        if (c.conflictLine)
            EXPECT_EQ(s.conflictLine, c.conflictLine);
        EXPECT_EQ(s.serial.shown, !c.conflict);
        EXPECT_EQ(s.control.shown, c.controlText != nullptr);
        if (c.controlText) {
            EXPECT_EQ(s.control.text, c.controlText);
            EXPECT_EQ(s.control.frameText, c.controlFrame);
        }
        EXPECT_EQ(s.status.shown, c.statusText != nullptr);
        if (c.statusText) {
            EXPECT_EQ(s.status.text, c.statusText);
            EXPECT_EQ(s.status.frameText, c.statusFrame);
        }
        EXPECT_EQ(s.newSoftware, c.newSoftware);
        EXPECT_EQ(s.dsp[0].shown, !c.conflict);
        EXPECT_FALSE(s.dsp[1].shown) << "the second DSP row is the develop mode's";
    }
}

class KestrelVersionTest : public unitversion::VersionPageFixture<KestrelBall> {
protected:
    KestrelVersionTest()
        : VersionPageFixture("0001_Kestrel_1", "Ibis 9.0.0; 9.00.00; 9.00.00;\r\nKestrel 1.0.2; 1.03.00; 1.01.00;\r\n")
    {
    }
    Version& Open()
    {
        ball.ShowPage(KestrelBall::MAIN_PAGE_ID);
        ball.ShowPage(1001);
        KestrelSystemPage& frame = ball.GetFramePage();
        frame.ShowSubPage(&frame.GetSystemPage());
        frame.GetSystemPage().ShowSubPage(&frame.GetSystemPage().Setup());
        Version& page = ball.GetSetupPage().Version();
        EXPECT_TRUE(page.IsVisible());
        return page;
    }
};

// The rows read 10003..10009, 0 and 10000; the "Kestrel" line gives the latest versions, the Ibis's is skipped.
TEST_F(KestrelVersionTest, TheUnitAgainstTheKestrelLine)
{
    System(10003, 77);
    System(10004, int32_t(V(1, 2, 0)));
    System(10005, 812);
    System(10006, int32_t(V(1, 0, 3)));
    System(10008, 4001);
    System(10007, int32_t(V(1, 0, 4)));
    System(10009, 4002);
    System(0, 55);
    System(10000, 24);
    for (int32_t id : {2003, 2004, 2005, 2000})   // the four-engine units' ids hold nothing of the Kestrel's
        System(id, 9);
    Version& page = Open();
    EXPECT_EQ(page.Latest().Text(), "2026.05.04");
    EXPECT_EQ(page.LatestApplication(), V(1, 0, 2));
    EXPECT_EQ(page.LatestUnit(), V(1, 3, 0));
    EXPECT_EQ(page.LatestDsp(), V(1, 1, 0));
    EXPECT_EQ(page.Value(Version::ROW_SERIAL).Text(), "0000077");
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "1.2.00 - 812");
    EXPECT_TRUE(page.Note(Version::ROW_UNIT).IsVisible());
    EXPECT_EQ(page.Value(Version::ROW_DSP1).Text(), "1.0.03 - 4001");
    EXPECT_TRUE(page.Value(Version::ROW_DSP1).IsVisible());
    EXPECT_FALSE(page.Value(Version::ROW_DSP2).IsVisible()) << "the develop mode's row alone";
    EXPECT_EQ(page.Value(Version::ROW_CONTROL).Text(), "Helm: 54");
    EXPECT_EQ(page.Frame(Version::ROW_CONTROL).Text(), "Kestrel: 55");
    EXPECT_EQ(page.Frame(Version::ROW_CONTROL).Width(), 100);
    EXPECT_FALSE(page.Value(Version::ROW_STATUS).IsVisible()) << "status table 24 is the one spoken";
    EXPECT_EQ(page.NewSoftwareLine(0).Text(), "New Kestrel software is available");
    EXPECT_EQ(page.ResetNote(0).Text(), "Reset Unit to Factory Defaults,");
    EXPECT_EQ(page.ResetNote(1).Text(), "preserving User Presets");
    EXPECT_EQ(page.ResetNote(0).GetParent(), &page);
}

// "Reset to Defaults": the Kestrel's question; Yes writes 10001 (never 2001) and asks for a
// reboot; No leaves both words and unlatches the button; 10001 reported set latches it.
TEST_F(KestrelVersionTest, TheResetWritesTenThousandAndOne)
{
    ExpectPresetsKeptReset(Open(), 10001, 2001);
}

}  // namespace KestrelVersionPageTestLocal
