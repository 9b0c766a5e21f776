// The Heron's network page: addresses are checked before anything is written, an accepted one asks
// for the reboot, and the reboot moves the link to the address now in the unit.
#include "units/heron/HeronSystemPage.h"

#include "tests/device/avocet/SetupPageSteps.h"
#include "tests/units/heron/HeronPageFixture.h"
#include "ui/UiNotify.h"

#include <gtest/gtest.h>

namespace HeronNetPageTestLocal {

using herontest::HeronPageTest;
using W = herontest::RecordingHeron::Write;
using Net = HeronSystemPage::NetPage;
using avocettest::Answer;
using avocettest::Enter;

// Opens the network page on a unit that already holds addresses, and picks the address writes out
// of what the recording ball saw, so the reboot write to 2002 never counts as one.
class HeronNetTest : public HeronPageTest {
protected:
    Net& OpenNet()
    {
        // An address is one 32-bit word with its first part in the highest byte: 0x0A is 10 and
        // 0x4D is 77, so 0x0A4D0002 reads 10.77.0.2. The mask has its top bit set and needs the
        // cast to become a signed value.
        System(595, int32_t(0x0A4D0002));   // 10.77.0.2
        System(596, int32_t(0xFFFFFF00));
        System(597, int32_t(0x0A4D0001));
        ball.ShowPage(HeronBall::SYSTEM_PAGE_ID);
        return avocettest::ShowTab(avocettest::ShowSetup(ball.GetSystemPage().GetSystemPage()).Net());
    }
    // Both ends of the id range count: 595 is the address, 596 the mask and 597 the gateway. The
    // writes keep the order in which they were made.
    std::vector<W> AddressWrites() const
    {
        std::vector<W> out;
        for (const auto& w : ball.writes)
            if (w.id >= 595 && w.id <= 597)
                out.push_back(w);
        return out;
    }
};

TEST_F(HeronNetTest, OnlyValidAddressesAreAskedAboutAndWritten)
{
    Net& page = OpenNet();
    EXPECT_EQ(page.Address().Text(), "10.77.0.2");
    EXPECT_EQ(page.Mask().Text(), "255.255.255.0");
    const struct {
        const char* name;
        int32_t field;
        const char* text;
        int32_t id;
        int32_t written;   // 0: refused
    } cases[] = {
        {"address", Net::ID_ADDRESS, "10.0.0.1", 595, 0x0A000001},
        {"loopback address", Net::ID_ADDRESS, "127.0.0.1", 595, 0},
        {"class E address", Net::ID_ADDRESS, "223.1.1.1", 595, 0},
        {"zero address", Net::ID_ADDRESS, "0.0.0.0", 595, 0},
        {"mask", Net::ID_MASK, "255.255.0.0", 596, int32_t(0xFFFF0000)},
        {"mask with a hole", Net::ID_MASK, "255.0.255.0", 596, 0},
        {"all-ones mask", Net::ID_MASK, "255.255.255.255", 596, 0},
        {"zero gateway", Net::ID_GATEWAY, "0.0.0.0", 597, 1},
        {"text", Net::ID_GATEWAY, "gateway", 597, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One page and one ball serve the whole table, so writes left by the case before would be
        // counted here.
        ball.writes.clear();
        EditTextBall& field = c.field == Net::ID_ADDRESS ? page.Address() : c.field == Net::ID_MASK ? page.Mask()
                                                                                                     : page.Gateway();
        Enter(page, field, c.text);
        // A refused text leaves no question pending. The OK only answers the message, and still
        // nothing may reach the three address parameters.
        if (c.written == 0) {
            EXPECT_EQ(page.Pending(), 0);
            Answer(page, DialogBall::ID_OK);
            EXPECT_TRUE(AddressWrites().empty());
            continue;
        }
        // Pending names the question that is open. It first holds the edited field's id, Yes makes
        // exactly one write and moves it on to the reboot question, and No there returns it to 0
        // without a write to 2002.
        EXPECT_EQ(page.Pending(), c.field);
        Answer(page, DialogBall::ID_YES);
        ASSERT_EQ(AddressWrites().size(), 1u);
        EXPECT_EQ(AddressWrites()[0].id, c.id);
        // The marker 1 is turned back into the 0 it stands for; other values are compared as they
        // are, such as 0x0A000001 for 10.0.0.1.
        EXPECT_EQ(AddressWrites()[0].value, c.written == 1 ? 0 : c.written);
        EXPECT_EQ(page.Pending(), Net::ID_REBOOT);
        Answer(page, DialogBall::ID_NO);
        EXPECT_TRUE(WritesTo(2002).empty());
        EXPECT_EQ(page.Pending(), 0);
    }
    // No to the first question writes nothing.
    ball.writes.clear();
    Enter(page, page.Address(), "10.0.0.9");
    Answer(page, DialogBall::ID_NO);
    EXPECT_TRUE(AddressWrites().empty());
}

TEST_F(HeronNetTest, ASameGatewayLeavesTheRebootNoteAndARebootClearsIt)
{
    Net& page = OpenNet();
    // The first address is the gateway OpenNet stored, the second a different one. After the
    // helper's steps a single reboot command, value 1 to id 2002, must have been sent.
    avocettest::CheckRebootMark(page, page.Gateway(), "10.77.0.1", "10.77.0.254");
    EXPECT_EQ(WritesTo(2002), (std::vector<W>{{0, 1, 2002, 1}}));
}

// The Heron's, Plover's and Ibis's page is one body: a name the settings file or discovery would not
// give back is refused with a message that fits the page, and nothing is stored or sent.
TEST_F(HeronNetTest, AnIdentifierThatBreaksTheSettingsIsRefused)
{
    Net& page = OpenNet();
    ball.SetParamString(0, 1, 612, 619, "0001_Heron_1");
    // The shown text and the device name are taken before the first bad entry, as each refusal has
    // to leave both as they were.
    const std::string shown = page.Name().Text();
    const std::string name = ball.GetDeviceName();
    const int symbol = theme.GetImage(UiTheme::IMAGE_WARNING).Width();
    const struct { const char* typed; const char* starts; } cases[] = {
        {"Studio]_Heron_1", "The network identifier can hold letters"},
        {"[Studio]_Heron_1", "The network identifier can hold letters"},
        {"Studio B", "The network identifier must keep \"Heron_\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ball.writes.clear();
        Enter(page, page.Name(), c.typed);
        ASSERT_NE(page.Dialog().GetParent(), nullptr);
        // The dialog breaks its message into lines, so they are joined with spaces again; the
        // expected start may run over a line break.
        std::string text;
        for (int32_t i = 0; i < page.Dialog().LineCount(); ++i)
            text += (i ? " " : "") + page.Dialog().Line(i);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        EXPECT_LE(page.Dialog().WidestWidth() + symbol + 40, page.Width()) << "the message fits the page";
        EXPECT_EQ(ball.GetParamString(0, 1, 612, 619), "0001_Heron_1");
        EXPECT_EQ(ball.GetDeviceName(), name);
        EXPECT_TRUE(ball.writes.empty());
        EXPECT_EQ(page.Name().Text(), shown) << "the field shows the unit's name again";
        Answer(page, DialogBall::ID_OK);
        // The dialog must be gone before the next case, or the check that it has a parent would
        // pass on the old message.
        EXPECT_EQ(page.Dialog().GetParent(), nullptr);
    }
    // A space in front of "_Heron_" is accepted and the number may change, so "Studio B" above
    // fails for its missing "Heron_" and not for its space.
    Enter(page, page.Name(), "Studio B_Heron_2");
    EXPECT_EQ(ball.GetParamString(0, 1, 612, 619), "Studio B_Heron_2");
    EXPECT_EQ(ball.GetDeviceName(), "Studio B_Heron_2");
}

}  // namespace HeronNetPageTestLocal
