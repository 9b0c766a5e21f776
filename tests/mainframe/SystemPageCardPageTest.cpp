/*
 * Checks which buttons the memory card page shows, what each one asks and remembers, and how a
 * confirmed format ends when the frame has no disk service. A test calls Make first, because the
 * page is reached through the ball. It then presses a button by handing the page a
 * NOTIFY_ACTIVATED, reads the question back from the page's dialog and answers with one of that
 * dialog's own buttons.
 */
#include "mainframe/SystemPageCardPage.h"

#include "tests/mainframe/SystemPageFrameFixture.h"

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageCardPageTestLocal {

namespace {

using CardPage = SystemPage::MainPage::CardPage;

class CardPageTest : public SystemPageFrameTest {
protected:
    // Looked up through the ball on each call, so it follows whatever ball the last Make left
    // behind.
    CardPage& Page() { return ball->GetSystemPage().Main().CardEditor(); }
    void Press(int32_t id) { Page().Notify(NOTIFY_ACTIVATED, &Page().Button(id), 0); }
    std::string DialogText()
    {
        std::string text;
        // Lines are joined with a newline between them, so an empty dialog line shows up as two
        // newlines in a row, as before "Continue with format?".
        for (int32_t i = 0; i < Page().Dialog().LineCount(); ++i)
            text += (i ? "\n" : "") + Page().Dialog().Line(i);
        return text;
    }
    void Answer(int32_t id)
    {
        // Searches places 0 to 9 and skips those without a button. The answer takes the same
        // Notify path as a press. A missing id is a non-fatal failure, so the test runs on and its
        // later checks report too.
        for (int32_t place = 0; place < 10; ++place)
            if (ButtonBall* b = Page().Dialog().Button(place); b && b->GetId() == id) {
                Page().Notify(NOTIFY_ACTIVATED, b, 0);
                return;
            }
        ADD_FAILURE() << "no button " << id << " in the dialog";
    }
    // The dialog object can be asked for at any time; having a parent is what marks it as open.
    bool DialogShown() { return Page().Dialog().GetParent() != nullptr; }
};

TEST_F(CardPageTest, EditionAndUtilityModeDecideTheButtons)
{
    // Dump depends on the generation alone: the first has it in either mode listed. The DOS
    // buttons need the second generation together with SERVICE or DEVELOP, so mode 3 there shows
    // neither kind.
    const struct {
        const char* name;
        int32_t type, utility;
        bool dump, dos;
    } cases[] = {
        {"first generation", DEVICE_CONDOR, DeviceHost::UTILITY_NONE, true, false},
        {"first generation, SERVICE", DEVICE_KITE, DeviceHost::UTILITY_SERVICE, true, false},
        {"second generation", DEVICE_CONDOR_GEN2, DeviceHost::UTILITY_NONE, false, false},
        {"second generation, SERVICE", DEVICE_KITE_GEN2, DeviceHost::UTILITY_SERVICE, false, true},
        {"second generation, DEVELOP", DEVICE_CONDOR_ALT_GEN2, DeviceHost::UTILITY_DEVELOP, false, true},
        {"second generation, other mode", DEVICE_MERLIN_GEN2, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Make, so the page is built with the mode already in place.
        host.utilityMode = c.utility;
        Make(c.type);
        EXPECT_EQ(Page().Tab().Text(0), "Card");
        EXPECT_TRUE(Page().Button(CardPage::ID_FORMAT).IsVisible());
        EXPECT_TRUE(Page().Button(CardPage::ID_AUTO_LISTS).IsVisible());
        EXPECT_EQ(Page().Button(CardPage::ID_DUMP).IsVisible(), c.dump);
        for (int32_t id : {CardPage::ID_DOS_1440, CardPage::ID_DOS_2000, CardPage::ID_DOS_AUTO})
            EXPECT_EQ(Page().Button(id).IsVisible(), c.dos) << id;
    }
    // Runs on the page of the last case; the captions are checked once, not per edition.
    EXPECT_EQ(Page().Button(CardPage::ID_AUTO_LISTS).Text(0), "Format 1MB");
    EXPECT_EQ(Page().Button(CardPage::ID_AUTO_LISTS).Text(2), "Lists");
}

// Each button asks first and remembers what Yes will do: the operation, the road and the size.
TEST_F(CardPageTest, EachButtonAsksItsQuestionAndRemembersItsOperation)
{
    const std::string format = "Insert a memory card in the Frame.\nFormat will overwrite any\n"
                               "existing data on the card.\n\nContinue with format?";
    const std::string dump = "To dump a binary file to card\ninsert a disk in the Frame's disk drive\n"
                             "with a file named 'DUMPFILE.BIN'.\nInsert a memory card in the Frame.\n"
                             "Copy process will overwrite any\nexisting data on the card.\n\nContinue with copy?";
    const struct {
        const char* name;
        int32_t id;
        // Five of the six buttons share the format question, so the text alone cannot tell them
        // apart; the remembered road and size do.
        const std::string* question;
        int16_t pending;
        bool viaDisk;
        int32_t size;   // checked with the disk road only
    } cases[] = {
        {"format with empty banks", CardPage::ID_FORMAT, &format, CardPage::PENDING_FORMAT, false, 0},
        {"dump", CardPage::ID_DUMP, &dump, CardPage::PENDING_DUMP, false, 0},
        {"auto lists", CardPage::ID_AUTO_LISTS, &format, CardPage::PENDING_FORMAT, true, CardPage::SIZE_1000},
        {"DOS 1.44MB", CardPage::ID_DOS_1440, &format, CardPage::PENDING_FORMAT, true, CardPage::SIZE_1440},
        {"DOS 2MB", CardPage::ID_DOS_2000, &format, CardPage::PENDING_FORMAT, true, CardPage::SIZE_2000},
        {"DOS auto", CardPage::ID_DOS_AUTO, &format, CardPage::PENDING_FORMAT, true, CardPage::SIZE_AUTO},
    };
    // One page serves all the cases, so each press must replace what the previous one left
    // pending.
    Make(DEVICE_CONDOR);
    EXPECT_EQ(Page().PendingOperation(), CardPage::PENDING_NONE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.id);
        EXPECT_TRUE(DialogShown());
        EXPECT_EQ(DialogText(), *c.question);
        EXPECT_EQ(Page().PendingOperation(), c.pending);
        // The road is compared for formats only; the dump row's value is not used.
        if (c.pending == CardPage::PENDING_FORMAT) {
            EXPECT_EQ(Page().ViaDiskService(), c.viaDisk);
        }
        if (c.viaDisk) {
            EXPECT_EQ(Page().SizeCode(), c.size);
        }
        // No must close the question, so that the next case's DialogShown proves a fresh opening.
        Answer(DialogBall::ID_NO);
        EXPECT_FALSE(DialogShown());
    }
}

// Without a disk service of its own the frame reports the format as failed with the disk text 16,
// even when it has a media road.
TEST_F(CardPageTest, AFormatWithoutTheFramesDiskServiceFailsWithItsText)
{
    Make(DEVICE_CONDOR_GEN2);
    // Asked directly first, to pin the code itself; the press below then takes the same size
    // through the question and Yes.
    EXPECT_EQ(Page().FormatViaDiskService(CardPage::SIZE_1000), 16);
    Press(CardPage::ID_AUTO_LISTS);
    Answer(DialogBall::ID_YES);
    // The question closes after Yes even though the format failed.
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(ball->GetDialogMode(), DeviceDialog::DIALOG_TRANSFER_COUNT);
}

}  // namespace

}  // namespace SystemPageCardPageTestLocal
