// The Plover's version page: its own title and line of the version-info file, its DSP rows
// (2006 with 2008, 2007 with 2009) and its table versions 4 and 3.
#include "units/plover/PloverSystemPage.h"

#include "device/avocet/AvocetVersionInfo.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "ui/UiNotify.h"
#include "units/plover/PloverBall.h"
#include "units/plover/PloverSyncTask.h"

#include <gtest/gtest.h>

#include <string>

namespace PloverVersionPageTestLocal {

using Version = PloverSystemPage::VersionPage;

// The fixture gets a version text with two product lines. Heron's 9.00.00 is higher than anything
// on the Plover line, so a page that read the wrong line would show it in the latest versions.
class PloverVersionTest : public unitversion::VersionPageFixture<PloverBall> {
protected:
    PloverVersionTest()
        : VersionPageFixture("0001_Plover_1", "Heron 9.0.0; 9.00.00; 9.00.00;\r\nPlover 1.0.2; 1.04.00; 1.03.00;\r\n")
    {
    }
    // The tabs are nested, so they are activated from the outside in: the system page, its Setup
    // tab, then the version tab inside Setup. Values a test wants on the page are set before this
    // call.
    Version& Open()
    {
        ball.ShowPage(PloverBall::SYSTEM_PAGE_ID);
        PloverSystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        system.Setup().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Version& page = system.Setup().Version();
        EXPECT_TRUE(page.IsVisible());
        return page;
    }
};

TEST_F(PloverVersionTest, TheUnitAgainstThePloverLine)
{
    // The same packed version goes to 2004 (the unit) and 2007 (DSP2), while 2006 (DSP1) gets
    // 1.2.4. That one step of difference is what makes the DSP1 row show and leaves the DSP2 row
    // hidden.
    const uint32_t unit = AvocetVersionInfo::Pack(1, 2, 3);
    System(2003, 1234);
    System(2004, int32_t(unit));
    System(2005, 3999);
    System(2006, int32_t(AvocetVersionInfo::Pack(1, 2, 4)));   // the DSP1 row's version, its revision 2008
    System(2007, int32_t(unit));                              // the DSP2 row's, its revision 2009
    System(2008, 4001);
    System(2009, 4002);
    System(0, 2);
    System(2000, 3);
    Version& page = Open();
    EXPECT_EQ(page.Latest().Text(), "2026.05.04");
    // From the line "Plover 1.0.2; 1.04.00; 1.03.00" the second field gives the unit's 1.4.0 and
    // the third the DSP's 1.3.0.
    EXPECT_EQ(page.LatestUnit(), AvocetVersionInfo::Pack(1, 4, 0));
    EXPECT_EQ(page.LatestDsp(), AvocetVersionInfo::Pack(1, 3, 0));
    // The serial number is padded with zeros to seven digits, so 1234 reads 0001234.
    EXPECT_EQ(page.Value(Version::ROW_SERIAL).Text(), "0001234");
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "1.2.03 - 3999");
    EXPECT_TRUE(page.Note(Version::ROW_UNIT).IsVisible());
    EXPECT_TRUE(page.Value(Version::ROW_DSP1).IsVisible()) << "unlike the unit's version";
    EXPECT_EQ(page.Value(Version::ROW_DSP1).Text(), "1.2.04 - 4001");
    EXPECT_EQ(page.Value(Version::ROW_DSP2).Text(), "1.2.03 - 4002");
    EXPECT_FALSE(page.Value(Version::ROW_DSP2).IsVisible()) << "the develop mode's row alone";
    EXPECT_TRUE(page.Value(Version::ROW_CONTROL).IsVisible());
    EXPECT_EQ(page.Value(Version::ROW_CONTROL).Text(), "Helm: 4");
    EXPECT_EQ(page.Frame(Version::ROW_CONTROL).Text(), "Plover: 2");
    EXPECT_FALSE(page.Value(Version::ROW_STATUS).IsVisible());
    EXPECT_EQ(page.NewSoftwareLine(0).Text(), "New Plover software is available");
}

}  // namespace PloverVersionPageTestLocal
