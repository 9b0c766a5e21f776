// The Osprey's "Setup" pages on the Osprey's words: the version page against the "Osprey" line of
// the version-info file (table versions 2 and 2, the DSP rows 2006/2008 and 2007/2009); the network
// page's address checks and questions on 477, 478, 479 and the reboot 2002; the labels page's
// stepping, row hits and label ids from 502.
#include "units/osprey/OspreySystemPage.h"

#include "device/avocet/AvocetVersionInfo.h"
#include "device/avocet/AvocetVersionTexts.h"
#include "tests/device/avocet/SetupPageSteps.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "tests/ui/widgets/KitFixture.h"
#include "tests/units/osprey/OspreyPageFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/osprey/OspreyBall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace OspreySetupPageTestLocal {

using Version = OspreySystemPage::VersionPage;
using Net = OspreySystemPage::NetPage;
using Labels = OspreySystemPage::LabelsPage;
using W = ospreytest::RecordingOsprey::Write;
using avocettest::Answer;
using avocettest::Enter;
using avocettest::Press;

uint32_t V(int major, int minor, int patch) { return AvocetVersionInfo::Pack(major, minor, patch); }

// ---- the version page ----------------------------------------------------------------------------

class OspreyVersionTest : public unitversion::VersionPageFixture<OspreyBall> {
protected:
    OspreyVersionTest()
        : VersionPageFixture("0001_Osprey_1",
                             "DATE 2011.3.7\r\nHeron 9.0.0; 9.00.00; 9.00.00;\r\nOsprey 1.2.3; 1.02.03; 1.00.07;\r\n")
    {
    }
    Version& Open()
    {
        ball.ShowPage(OspreyBall::SYSTEM_PAGE_ID);
        OspreySystemPage::SystemPage& system = ball.GetSystemPage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        system.Setup().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Version& page = system.Setup().Version();
        EXPECT_TRUE(page.IsVisible());
        return page;
    }
};

// The first date line of the file counts, the "Osprey" line gives the three latest versions; the
// unit's rows read its words, a DSP version equal to the unit's hides that row outside "DEVELOP".
TEST_F(OspreyVersionTest, TheUnitAgainstTheOspreyLine)
{
    System(2003, 3456789);
    System(2004, int32_t(V(1, 2, 0)));
    System(2005, 3999);
    System(2006, int32_t(V(1, 2, 0)));   // the first DSP, its revision in 2008
    System(2007, int32_t(V(1, 0, 7)));   // the second DSP, its revision in 2009
    System(2008, 4001);
    System(2009, 4002);
    System(0, 2);
    System(2000, 2);
    Version& page = Open();
    EXPECT_EQ(page.Latest().Text(), "2011.03.07");
    EXPECT_EQ(page.LatestApplication(), V(1, 2, 3));
    EXPECT_EQ(page.LatestUnit(), V(1, 2, 3));
    EXPECT_EQ(page.LatestDsp(), V(1, 0, 7));
    EXPECT_EQ(page.Value(Version::ROW_SERIAL).Text(), "3456789");
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "1.2.00 - 3999");
    EXPECT_TRUE(page.Note(Version::ROW_UNIT).IsVisible()) << "1.2.03 is listed";
    EXPECT_TRUE(page.Note(Version::ROW_APP).IsVisible()) << "the program runs 1.0.02";
    EXPECT_FALSE(page.Value(Version::ROW_DSP1).IsVisible()) << "the unit's own version";
    EXPECT_TRUE(page.Value(Version::ROW_DSP2).IsVisible()) << "unlike the first DSP's";
    EXPECT_EQ(page.Value(Version::ROW_DSP2).Text(), "1.0.07 - 4002");
    EXPECT_FALSE(page.Value(Version::ROW_CONTROL).IsVisible()) << "the tables this program speaks";
    EXPECT_FALSE(page.Value(Version::ROW_STATUS).IsVisible());
    EXPECT_EQ(page.NewSoftwareLine(0).Text(), "New Osprey software is available");

    // A unit whose version reads 0: "N/A" and no mark.
    System(2004, 0);
    page.UpdateVersionTexts();
    EXPECT_EQ(page.Value(Version::ROW_UNIT).Text(), "N/A");
    EXPECT_FALSE(page.Note(Version::ROW_UNIT).IsVisible());
}

// "Reset to Defaults": the question, Yes writes 2001 and asks for a reboot, No unlatches the button.
TEST_F(OspreyVersionTest, ResetToDefaultsAsksFirst)
{
    Version& page = Open();
    page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
    EXPECT_EQ(TextOf(page.Dialog()), "Reset to defaults?");
    PressDialogButton(page, DialogBall::ID_NO);
    EXPECT_EQ(ball.GetParamValue(0, 1, 2001), 0);
    EXPECT_FALSE(page.ResetButton().IsSelected());
    page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
    PressDialogButton(page, DialogBall::ID_YES);
    EXPECT_EQ(ball.GetParamValue(0, 1, 2001), 1);
    EXPECT_EQ(TextOf(page.Dialog()), "Reset to defaults.\nPlease reboot the device.");
}

// The conflict block's second line on the Osprey's table versions 2 and 2: the unit's software when a
// word is below 2, this program when above, the status word deciding when the control word is 0 or 2.
TEST(OspreyVersionRows, TheConflictLineOnTheOspreysTables)
{
    const Version::Words& words = OspreySystemPage::kRules.version;
    const struct {
        uint32_t control, status;
        const char* line;
    } cases[] = {
        {1, 2, "The helm cannot control this device as the Osprey SW"},
        {3, 2, "The helm cannot control this device as the Helm"},
        {2, 1, "The helm cannot control this device as the Osprey SW"},
        {0, 4, "The helm cannot control this device as the Helm"},
        {2, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + "/" + std::to_string(c.status));
        AvocetVersionTexts::Inputs in;
        in.family = words.family;
        in.expectedControl = words.control;
        in.expectedStatus = words.status;
        in.secondDspDevelopOnly = words.secondDspDevelopOnly;
        in.conflict = true;
        in.control = c.control;
        in.status = c.status;
        in.unitVersion = V(1, 2, 0);
        const AvocetVersionTexts::Shown s = AvocetVersionTexts::Compute(in);
        EXPECT_TRUE(s.conflict);
        EXPECT_EQ(s.conflictLine, c.line);
        EXPECT_FALSE(s.serial.shown);
        EXPECT_FALSE(s.dsp[0].shown);
        EXPECT_FALSE(s.control.shown);
    }
}

// ---- the network page -----------------------------------------------------------------------------

class OspreyNetTest : public ospreytest::OspreyPageTest {
protected:
    Net& OpenNet()
    {
        System(477, int32_t(0x0A4D0002));   // 10.77.0.2
        System(478, int32_t(0xFFFFFF00));
        System(479, int32_t(0x0A4D0001));
        Distribute();
        return avocettest::ShowTab(avocettest::ShowSetup(ball.GetSystemPage().GetSystemPage()).Net());
    }
    static std::string Question(Net& page)
    {
        std::string text;
        for (int32_t n = 0; n < page.Dialog().LineCount(); ++n)
            text += (n ? "\n" : "") + page.Dialog().Line(n);
        return text;
    }
};

// Each typed text against its check: refused ones show their message and write nothing; accepted
// ones ask, write the word on Yes and ask for the Osprey's restart.
TEST_F(OspreyNetTest, TheChecksOnTheOspreysWords)
{
    Net& page = OpenNet();
    EXPECT_EQ(page.Address().Text(), "10.77.0.2");
    EXPECT_EQ(page.Mask().Text(), "255.255.255.0");
    EXPECT_EQ(page.Gateway().Text(), "10.77.0.1");
    const struct {
        const char* name;
        int32_t field;
        const char* text;
        uint32_t written;   // 0: refused; 0xFFFFFFFF: 0.0.0.0 accepted
    } cases[] = {
        {"blanks before, inside and after", Net::ID_ADDRESS, " 192.168. 1.20 ", 0xC0A80114},
        {"three numbers", Net::ID_ADDRESS, "192.168.1", 0},
        {"a letter", Net::ID_ADDRESS, "192.168.1.2a", 0},
        {"loopback address", Net::ID_ADDRESS, "127.0.0.1", 0},
        {"class E address", Net::ID_ADDRESS, "223.1.1.1", 0},
        {"zero address", Net::ID_ADDRESS, "0.0.0.0", 0},
        {"loopback gateway", Net::ID_GATEWAY, "127.0.0.1", 0},
        {"class E gateway", Net::ID_GATEWAY, "223.1.1.1", 0},
        {"zero gateway", Net::ID_GATEWAY, "0.0.0.0", 0xFFFFFFFF},
        {"mask /24", Net::ID_MASK, "255.255.255.0", 0xFFFFFF00},
        {"mask /23", Net::ID_MASK, "255.255.254.0", 0xFFFFFE00},
        {"all-ones mask", Net::ID_MASK, "255.255.255.255", 0},
        {"zero mask", Net::ID_MASK, "0.0.0.0", 0},
        {"mask with a hole", Net::ID_MASK, "255.0.255.0", 0},
        {"mask with a stray bit", Net::ID_MASK, "255.253.0.0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ball.writes.clear();
        EditTextBall& field = c.field == Net::ID_ADDRESS ? page.Address() : c.field == Net::ID_MASK ? page.Mask()
                                                                                                     : page.Gateway();
        const int32_t id = c.field == Net::ID_ADDRESS ? 477 : c.field == Net::ID_MASK ? 478 : 479;
        Enter(page, field, c.text);
        if (c.written == 0) {
            EXPECT_EQ(Question(page), c.field == Net::ID_MASK ? "Invalid subnet mask" : "Invalid IP address");
            EXPECT_EQ(page.Pending(), 0);
            Answer(page, DialogBall::ID_OK);
            EXPECT_TRUE(ball.writes.empty());
            continue;
        }
        EXPECT_EQ(page.Pending(), c.field);
        Answer(page, DialogBall::ID_YES);
        const int32_t value = c.written == 0xFFFFFFFF ? 0 : int32_t(c.written);
        EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, id, value}}));
        const char* what = c.field == Net::ID_ADDRESS ? "IP address" : c.field == Net::ID_MASK ? "subnet mask" : "gateway";
        EXPECT_EQ(Question(page), std::string("The Osprey has to be restarted\nto make the new ") + what +
                                      " active.\n\nDo you wish to reboot the\nOsprey now?");
        EXPECT_EQ(page.Pending(), Net::ID_REBOOT);
        Answer(page, DialogBall::ID_NO);
        EXPECT_TRUE(ball.WritesTo({2002}).empty());
        EXPECT_EQ(page.Pending(), 0);
    }
}

// A mask confirmed as it is sets no reboot mark; an address other than the link's shows the hint,
// and the reboot writes 2002.
TEST_F(OspreyNetTest, TheRebootHintAndTheReboot)
{
    Net& page = OpenNet();
    avocettest::CheckRebootMark(page, page.Mask(), "255.255.255.0", "255.255.0.0");
    EXPECT_EQ(WritesTo(2002), (std::vector<W>{{0, 1, 2002, 1}}));

    // The identifier goes to 494..501.
    Enter(page, page.Name(), "Stage_Osprey_2");
    EXPECT_EQ(ball.GetParamString(0, 1, 494, 501), "Stage_Osprey_2");
    EXPECT_EQ(ball.GetDeviceName(), "Stage_Osprey_2");
}

// ---- the labels page -------------------------------------------------------------------------------

// The fields and the reboot controls where the layout puts them in the panel (W by H): the address
// row at y 105, the gateway at 165, the reboot button at H - 80, its hint at H - 60, and the hint's
// image on the page itself at (W - 60, H - 90).
TEST_F(OspreyNetTest, TheControlsStandAtTheirPlaces)
{
    Net& page = OpenNet();
    const int32_t w = page.Panel().Width(), h = page.Panel().Height();
    const struct { const char* name; UiBall* ball; UiBall* parent; int32_t x, y; } cases[] = {
        {"name", &page.Name(), &page.Panel(), 10, 35},
        {"address", &page.Address(), &page.Panel(), 10, 105},
        {"mask", &page.Mask(), &page.Panel(), 175, 105},
        {"gateway", &page.Gateway(), &page.Panel(), 10, 165},
        {"reboot", &page.RebootButton(), &page.Panel(), 10 - 4, h - 80 - 4},   // a button's box holds its shadow
        {"hint", &page.RebootNote(), &page.Panel(), 110, h - 60},
        {"hint image", &page.RebootImage(), &page, w - 60, h - 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ball->GetParent(), c.parent);
        EXPECT_EQ(c.ball->GetRect().left, c.x);
        EXPECT_EQ(c.ball->GetRect().top, c.y);
    }
}

class OspreyLabelsTest : public ospreytest::OspreyPageTest {
protected:
    Labels& OpenLabels(bool sixteen)
    {
        Configure(sixteen ? 1 : 0, sixteen);
        return avocettest::ShowLabels(avocettest::ShowSetup(ball.GetSystemPage().GetSystemPage()).Labels(),
                                      sixteen ? 16 : 8);
    }
    // The label typed into the field for the selected channel; its first id's text afterwards.
    void Type(Labels& page, const char* text)
    {
        page.Field().SetText(text);
        page.Notify(NOTIFY_EDIT_DONE, &page.Field(), 0);
    }
    std::string Label(int32_t first) { return ball.GetParamString(0, 1, first, first + 3); }
};

// Stepping runs from the last input to output 1 and back and stops at both ends; each stop writes
// its own four words from 502: inputs 502 + 4n, outputs 534 + 4n, 32 further above channel 8.
TEST_F(OspreyLabelsTest, SteppingAndTheOspreysLabelIds)
{
    Labels& page = OpenLabels(true);
    EXPECT_EQ(page.RowHeight(), 16);
    EXPECT_LE(page.RowHeight() * 16 + 4, page.List(0).Height());
    const struct {
        const char* name;
        int32_t button, steps, column, row, first;
        const char* label;
    } steps[] = {
        {"previous on input 1 stays", Labels::ID_UP, 1, 0, 0, 502, "In 1"},
        {"input 8", Labels::ID_DOWN, 7, 0, 7, 530, "In 8"},
        {"input 9", Labels::ID_DOWN, 1, 0, 8, 566, "In 9"},
        {"input 16", Labels::ID_DOWN, 7, 0, 15, 594, "In 16"},
        {"next on input 16 is output 1", Labels::ID_DOWN, 1, 1, 0, 534, "Out 1"},
        {"output 9", Labels::ID_DOWN, 8, 1, 8, 598, "Out 9"},
        {"next on output 16 stays", Labels::ID_DOWN, 9, 1, 15, 626, "Out 16"},
        {"previous on output 1 is input 16", Labels::ID_UP, 16, 0, 15, 594, "In 16b"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < s.steps; ++i)
            Press(page, s.button);
        EXPECT_EQ(page.SelectedColumn(), s.column);
        EXPECT_EQ(page.SelectedRow(), s.row);
        EXPECT_EQ(page.LabelParamId(s.column, s.row), s.first);
        Type(page, s.label);
        EXPECT_EQ(Label(s.first), s.label);
    }
    EXPECT_EQ(Label(620), "") << "the Heron's first label id is not the Osprey's";
    EXPECT_EQ(page.Field().Label(), "Input 16 label");
}

// A press in a list selects its row (the first 4 pixels row 0, the rest by the row height, the last
// row for a press below it) and shows its label; a press elsewhere changes nothing.
TEST_F(OspreyLabelsTest, PressesSelectTheRowUnderThem)
{
    Labels& page = OpenLabels(false);
    EXPECT_EQ(page.RowHeight(), 18);
    ball.SetParamString(0, 1, 538, 541, "Main R");   // output 2
    const struct {
        const char* name;
        int32_t column, below, row;
    } presses[] = {
        {"input list top", 0, 0, 0},
        {"four pixels down", 0, 4, 0},
        {"row 3 of inputs", 0, 4 + 18 * 3 + 1, 3},
        {"row 2 of outputs", 1, 4 + 18 * 1 + 17, 1},
        {"below the last row", 1, 160, 7},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        const UiRect list = page.List(p.column).GetRect();
        page.OnLButtonDown(0, list.left + 40, list.top + p.below);
        EXPECT_EQ(page.SelectedColumn(), p.column);
        EXPECT_EQ(page.SelectedRow(), p.row);
    }
    page.OnLButtonDown(0, page.List(1).GetRect().left + 40, page.List(1).GetRect().top + 4 + 18);
    EXPECT_EQ(page.Field().Label(), "Output 2 label");
    EXPECT_EQ(page.Field().Text(), "Main R");
    page.OnLButtonDown(0, 5, 5);   // beside the lists
    EXPECT_EQ(page.SelectedColumn(), 1);
    EXPECT_EQ(page.SelectedRow(), 1);
}


// The selected channel's row in the text colour (entry 5), the other rows in the face's label
// colour (entry 9): the text pixels of each row band lie nearer to its own colour than to the other.
TEST_F(OspreyLabelsTest, TheSelectedRowAndTheOthersInTheirColours)
{
    Labels& page = OpenLabels(false);
    EXPECT_EQ(page.Grid().SelectedColor(), COLOR_TEXT);
    EXPECT_EQ(page.Grid().OtherColor(), COLOR_FACE_TEXT);
    UiTheme* theme = UiTheme::Current();
    ASSERT_NE(theme, nullptr);
    const UiColor selected = theme->Color(COLOR_TEXT), other = theme->Color(COLOR_FACE_TEXT);
    ASSERT_NE(selected, other);
    page.Invalidate();
    const ImageView shot = KitTest::Render(page);
    const UiRect list = page.List(0).GetRect();
    const auto distance = [](const uint8_t* p, UiColor c) {   // p: red, green, blue
        return std::abs(p[0] - int(c & 0xFF)) + std::abs(p[1] - int((c >> 8) & 0xFF)) + std::abs(p[2] - int((c >> 16) & 0xFF));
    };
    // Pixels of row `row` that differ from the list's background: (nearer the selected colour, nearer the other).
    const auto nearer = [&](int32_t row) {
        const int32_t top = list.top + 4 + page.RowHeight() * row;
        const uint8_t* back = shot.Row(top) + 3 * (list.right - 2);
        std::pair<int, int> n{0, 0};
        for (int32_t y = top; y < top + page.RowHeight(); ++y)
            for (int32_t x = list.left; x < list.right; ++x) {
                const uint8_t* p = shot.Row(y) + 3 * x;
                if (p[0] == back[0] && p[1] == back[1] && p[2] == back[2])
                    continue;
                (distance(p, selected) < distance(p, other) ? n.first : n.second) += 1;
            }
        return n;
    };
    ASSERT_EQ(page.SelectedColumn(), 0);
    ASSERT_EQ(page.SelectedRow(), 0);
    const auto first = nearer(0), second = nearer(1);
    EXPECT_GT(first.first, first.second) << "the selected row";
    EXPECT_GT(second.second, second.first) << "another row";
}

}  // namespace OspreySetupPageTestLocal
