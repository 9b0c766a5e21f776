// The Ibis's version page: its status words 8000 above the Plover's, its line of the version-info
// file, its table versions 4 and 3 with the unit's named "Ibis", and its reset through 10001.
#include "units/ibis/IbisSetupPage.h"

#include "device/avocet/AvocetVersionInfo.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "ui/UiNotify.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <string>

namespace IbisVersionPageTestLocal {

using Version = IbisSetupPage::VersionPage;

class IbisVersionTest : public unitversion::VersionPageFixture<IbisBall> {
protected:
    IbisVersionTest()
        : VersionPageFixture("0001_Ibis_1", "Plover 9.0.0; 9.00.00; 9.00.00;\r\nIbis 1.0.2; 1.06.00; 1.03.00;\r\n")
    {
    }
    Version& Open()
    {
        ball.ShowPage(IbisBall::FIRST_ENGINE_PAGE_ID);
        ball.ShowPage(IbisBall::SYSTEM_PAGE_ID);
        IbisSystemPage& frame = ball.GetFramePage();
        frame.ShowSubPage(&frame.GetSystemPage());
        frame.GetSystemPage().ShowSubPage(&frame.GetSystemPage().Setup());
        Version& page = ball.GetSetupPage().Version();
        EXPECT_TRUE(page.IsVisible());
        return page;
    }
};

// The rows read 10003..10009 and 10000; the "Ibis" line gives the latest versions, the Plover's is skipped.
TEST_F(IbisVersionTest, TheUnitAgainstTheIbisLine)
{
    const uint32_t unit = AvocetVersionInfo::Pack(1, 5, 0);
    System(10003, 77);
    System(10004, int32_t(unit));
    System(10005, 812);
    System(10006, int32_t(AvocetVersionInfo::Pack(1, 2, 4)));
    System(10008, 4001);
    System(0, 4);
    System(10000, 2);
    for (int32_t id : {2003, 2004, 2005, 2000})   // the Plover's ids hold nothing of the Ibis's
        System(id, 9);
    Version& page = Open();
    EXPECT_EQ(page.Latest().Text(), "2026.05.04");
    EXPECT_EQ(page.LatestUnit(), AvocetVersionInfo::Pack(1, 6, 0));
    EXPECT_EQ(page.Value(Version::ROW_SERIAL).Text(), "0000077");
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "1.5.00 - 812");
    EXPECT_TRUE(page.Note(Version::ROW_UNIT).IsVisible());
    EXPECT_EQ(page.Value(Version::ROW_DSP1).Text(), "1.2.04 - 4001");
    EXPECT_FALSE(page.Value(Version::ROW_CONTROL).IsVisible()) << "control table 4 is the one spoken";
    EXPECT_EQ(page.Value(Version::ROW_STATUS).Text(), "Helm: 3");
    EXPECT_EQ(page.Frame(Version::ROW_STATUS).Text(), "Ibis: 2");
    EXPECT_EQ(page.Frame(Version::ROW_STATUS).Width(), 100);
    EXPECT_FALSE(page.NewSoftwareLine(0).IsVisible()) << "the Ibis never reports older tables";
    EXPECT_EQ(page.ResetNote(0).Text(), "Reset Unit to Factory Defaults,");
    EXPECT_EQ(page.ResetNote(1).Text(), "preserving User Presets");
    EXPECT_EQ(page.ResetNote(0).GetParent(), &page);
}

// "Reset to Defaults": the Ibis's question; Yes writes 10001 (never 2001) and asks for a reboot;
// No leaves both words and unlatches the button; 10001 reported set latches it.
TEST_F(IbisVersionTest, TheResetWritesTenThousandAndOne)
{
    ExpectPresetsKeptReset(Open(), 10001, 2001);
}

}  // namespace IbisVersionPageTestLocal
