/*
 * Drives the network page of a frame's ball without a link: values go into the task's parameter
 * mirror, the user's edits and button presses are handed to the page as notifications, and the
 * results are read from the mirror, the dialog and the device name. An address goes through two
 * steps, a question that holds it as a pending action and a Yes that writes its four bytes. The
 * identifier has no such question and is written or refused at once. The later tests cover which
 * fields and buttons an edition and its versions show, the text for an Ivory frame and the
 * question before a reset.
 */
#include "mainframe/SystemPageNetPage.h"

#include "device/DeviceType.h"
#include "device/family/FamilyRecord.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/mainframe/SystemPageFrameFixture.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageNetPageTestLocal {

namespace {

using NetPage = SystemPage::MainPage::NetPage;

// A frame's ball on a 640 x 480 root with its net page; the frame's values go straight into the
// task's mirror, as its link would put them there.
class NetPageTest : public SystemPageFrameTest {
protected:
    // Goes through the fixture's Make for the ball, then down to the net page in its main page.
    // The looping tests call it again for every case and use the new reference, so a case starts
    // from its own page.
    NetPage& Make(int32_t type, const char* typeName = "0001_Condor_1")
    {
        return SystemPageFrameTest::Make(type, typeName).Main().NetEditor();
    }
    // Writes one value to the mirror under the task's mutex. The key lasts until the function
    // returns, so the lock is already free when a test next calls into the page.
    void Set(int32_t id, int32_t value)
    {
        SyncTask* task = ball->GetFrameTask();
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(NetPage::SYSTEM, NetPage::GLOBAL_GROUP, id, value);
    }
    // Stores the bytes at consecutive ids from firstId, the leftmost number first: {10, 1, 1, 254}
    // puts 10 at firstId and 254 at firstId + 3.
    void SetAddress(int32_t firstId, std::initializer_list<int32_t> bytes)
    {
        int32_t i = 0;
        for (int32_t b : bytes)
            Set(firstId + i++, b);
    }
    std::string Address(int32_t firstId)
    {
        SyncTask* task = ball->GetFrameTask();
        std::string text;
        for (int32_t i = 0; i < 4; ++i)
            text += (i ? "." : "") + std::to_string(task->GetParamValue(NetPage::SYSTEM, NetPage::GLOBAL_GROUP,
                                                                         firstId + i));
        return text;
    }
    // Joins the dialog's lines. The default keeps the line breaks as part of the expected text; a
    // space as `between` turns a message broken over several lines into one sentence, so a test
    // need not know where it breaks.
    static std::string DialogText(NetPage& page, const char* between = "\n")
    {
        std::string text;
        for (int32_t i = 0; i < page.Dialog().LineCount(); ++i)
            text += (i ? between : "") + page.Dialog().Line(i);
        return text;
    }
    // Finds the button by its id, as its place depends on which buttons the dialog was opened
    // with, and tells the page it was pressed. A missing button fails the test without ending it.
    void Answer(NetPage& page, int32_t id)
    {
        for (int32_t place = 0; place < 10; ++place)
            if (ButtonBall* b = page.Dialog().Button(place); b && b->GetId() == id) {
                // The handler may change the dialog, as Yes does when it brings up the restart
                // message, so the search ends here and looks at no further button.
                page.Notify(NOTIFY_ACTIVATED, b, 0);
                return;
            }
        ADD_FAILURE() << "no button " << id << " in the dialog";
    }
    // The text has to be in the field before the notification, which carries only the field and
    // not what was typed.
    void Edit(NetPage& page, int32_t field, const char* text)
    {
        page.Field(field).SetText(text);
        page.Notify(NOTIFY_EDIT_DONE, &page.Field(field), 0);
    }
};

TEST_F(NetPageTest, AnAddressIsAskedForThenItsFourBytesWrittenOnYes)
{
    const struct {
        const char* name;
        int32_t field;
        const char* typed;
        int32_t firstId;
        const char* question;
        const char* written;
        const char* restart;
    } cases[] = {
        {"IP address", NetPage::ID_IP, "10.0.0.1", NetPage::IP_FIRST_ID,
         "New IP address: 10.0.0.1\nDo you wish to set this IP address?", "10.0.0.1",
         "The Frame has to be restarted to\nmake the new IP address active."},
        {"IP address typed with spaces", NetPage::ID_IP, " 192 .168. 1 .2", NetPage::IP_FIRST_ID,
         "New IP address: 192.168.1.2\nDo you wish to set this IP address?", "192.168.1.2",
         "The Frame has to be restarted to\nmake the new IP address active."},
        {"subnet mask", NetPage::ID_MASK, "255.255.254.0", NetPage::MASK_FIRST_ID,
         "New subnet mask: 255.255.254.0\nDo you wish to set this subnet mask?", "255.255.254.0",
         "The Frame has to be restarted to\nmake the new subnet mask active."},
        {"gateway", NetPage::ID_GATEWAY, "10.0.0.254", NetPage::GATEWAY_FIRST_ID,
         "New IP address: 10.0.0.254\nDo you wish to set this gateway address?", "10.0.0.254",
         "The Frame has to be restarted to\nmake the new gateway active."},
        {"no gateway", NetPage::ID_GATEWAY, "0.0.0.0", NetPage::GATEWAY_FIRST_ID,
         "New IP address: 0.0.0.0\nDo you wish to set this gateway address?", "0.0.0.0",
         "The Frame has to be restarted to\nmake the new gateway active."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetPage& page = Make(DEVICE_CONDOR);
        // A start value that differs from every typed address, so that a write made too early
        // shows up in the check before Yes.
        SetAddress(c.firstId, {1, 2, 3, 4});
        Edit(page, c.field, c.typed);
        EXPECT_EQ(DialogText(page), c.question);
        // While the question is open the pending action is the id of the edited field. It returns
        // to 0 once Yes has been handled, although the restart message is still showing.
        EXPECT_EQ(page.PendingAction(), c.field);
        EXPECT_EQ(Address(c.firstId), "1.2.3.4") << "nothing written before Yes";
        Answer(page, DialogBall::ID_YES);
        EXPECT_EQ(Address(c.firstId), c.written);
        EXPECT_EQ(DialogText(page), c.restart);
        EXPECT_EQ(page.PendingAction(), 0);
    }
}

TEST_F(NetPageTest, AnInvalidOrRefusedAddressLeavesTheFrameAlone)
{
    const struct {
        const char* name;
        int32_t field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"five numbers", NetPage::ID_IP, "10.0.0.1.7", "Invalid IP address"},
        {"three numbers", NetPage::ID_IP, "10.0.1", "Invalid IP address"},
        {"loopback", NetPage::ID_IP, "127.0.0.1", "Invalid IP address"},
        {"first byte zero", NetPage::ID_IP, "0.1.2.3", "Invalid IP address"},
        {"class E", NetPage::ID_IP, "223.1.1.1", "Invalid IP address"},
        {"broadcast host", NetPage::ID_IP, "192.168.1.255", "Invalid IP address"},
        {"a letter after it", NetPage::ID_IP, "10.0.0.1a", "Invalid IP address"},
        {"no address as IP", NetPage::ID_IP, "0.0.0.0", "Invalid IP address"},
        {"all ones as IP", NetPage::ID_IP, "255.255.255.255", "Invalid IP address"},
        {"gaps in the mask", NetPage::ID_MASK, "255.0.255.0", "Invalid subnet mask"},
        {"all-ones mask", NetPage::ID_MASK, "255.255.255.255", "Invalid subnet mask"},
        {"empty mask", NetPage::ID_MASK, "0.0.0.0", "Invalid subnet mask"},
        {"a hole in a byte", NetPage::ID_MASK, "255.253.0.0", "Invalid subnet mask"},
        {"five numbers as mask", NetPage::ID_MASK, "255.255.255.0.0", "Invalid subnet mask"},
        {"loopback gateway", NetPage::ID_GATEWAY, "127.0.0.1", "Invalid gateway address"},
        {"all-ones gateway", NetPage::ID_GATEWAY, "255.255.255.255", "Invalid gateway address"},
        {"five numbers as gateway", NetPage::ID_GATEWAY, "10.0.0.1.7", "Invalid gateway address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetPage& page = Make(DEVICE_CONDOR);
        // All three addresses get distinct values, so a refused entry that reached the wrong one
        // would be noticed as well.
        SetAddress(NetPage::IP_FIRST_ID, {10, 1, 1, 1});
        SetAddress(NetPage::MASK_FIRST_ID, {255, 255, 0, 0});
        SetAddress(NetPage::GATEWAY_FIRST_ID, {10, 1, 1, 254});
        Edit(page, c.field, c.typed);
        EXPECT_EQ(DialogText(page), c.message);
        EXPECT_EQ(page.Dialog().Symbol() != 0, true) << "the warning symbol";
        // The addresses are compared after OK, which shows that closing the message writes nothing
        // either.
        Answer(page, DialogBall::ID_OK);
        EXPECT_EQ(Address(NetPage::IP_FIRST_ID), "10.1.1.1");
        EXPECT_EQ(Address(NetPage::MASK_FIRST_ID), "255.255.0.0");
        EXPECT_EQ(Address(NetPage::GATEWAY_FIRST_ID), "10.1.1.254");
    }
}

TEST_F(NetPageTest, NoLeavesTheFrameUnchangedAndShowsItsValueAgain)
{
    NetPage& page = Make(DEVICE_CONDOR);
    SetAddress(NetPage::IP_FIRST_ID, {10, 1, 1, 1});
    Edit(page, NetPage::ID_IP, "10.9.9.9");
    Answer(page, DialogBall::ID_NO);
    EXPECT_EQ(Address(NetPage::IP_FIRST_ID), "10.1.1.1");
    // The field held the typed 10.9.9.9. After No it shows the mirror's value, which was put there
    // after the page was made.
    EXPECT_EQ(page.Field(NetPage::ID_IP).Text(), "10.1.1.1");
}

TEST_F(NetPageTest, TheIdentifierIsWrittenAtOnceAndNamesTheDevice)
{
    NetPage& page = Make(DEVICE_CONDOR_GEN2);
    Edit(page, NetPage::ID_IDENTIFIER, "Studio B_Condor_1");
    // Reads the whole identifier range from id 0, so characters left behind a shorter name would
    // show.
    EXPECT_EQ(ball->GetFrameTask()->GetParamString(NetPage::SYSTEM, NetPage::GLOBAL_GROUP, 0,
                                                   NetPage::IDENTIFIER_LAST_ID),
              "Studio B_Condor_1");
    EXPECT_EQ(ball->GetDeviceName(), "Studio B_Condor_1");
    // The dialog counts as shown only when it is visible and also has a parent; lacking either is
    // enough to pass.
    EXPECT_FALSE(page.Dialog().IsVisible() && page.Dialog().GetParent()) << "no question for the identifier";
}

// A name the settings file or discovery would not give back, or that loses the frame's family tag,
// is refused with a message and leaves the frame and the device name alone.
TEST_F(NetPageTest, AnIdentifierTheSlotCouldNotFindAgainIsRefused)
{
    const char* const CHARACTERS = "The network identifier can hold letters, digits, spaces and punctuation, "
                                   "but not [ ] \" or characters outside plain ASCII.";
    const char* const FAMILY = "The network identifier must keep \"Condor_\" after its first \"_\", "
                               "or Helm cannot recognise the device after the next Detect.";
    const struct { const char* typed; const char* message; } cases[] = {
        {"Stu/dio\\x:*?\"<>|", CHARACTERS},
        {"Stu/dio\\x:*?<>|", FAMILY},
        {"Studio_B_Condor_1", FAMILY},                 // a second "_" moves the tag
        {"Studio_KiteGEN2_1", FAMILY},
        {"Studio [B]_Condor_1", CHARACTERS},
        {"Studio \"B\"_Condor_1", CHARACTERS},
        {"Studio\tB_Condor_1", CHARACTERS},
        {"Studio \xC3\xA9_Condor_1", CHARACTERS},
        {" Studio_Condor_1", "The network identifier cannot begin or end with a space."},
        {"Studio_Condor_1 ", "The network identifier cannot begin or end with a space."},
        {"", "The network identifier cannot be empty."},
        {"   ", "The network identifier cannot be empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NetPage& page = Make(DEVICE_CONDOR);
        // Taken after Make and before the edit, so the comparisons below measure the edit alone.
        const std::string before = ball->GetFrameTask()->GetParamString(NetPage::SYSTEM, NetPage::GLOBAL_GROUP, 0,
                                                                          NetPage::IDENTIFIER_LAST_ID);
        const std::string name = ball->GetDeviceName();
        Edit(page, NetPage::ID_IDENTIFIER, c.typed);
        EXPECT_EQ(DialogText(page, " "), c.message);
        EXPECT_NE(page.Dialog().Symbol(), 0) << "the warning symbol";
        // The symbol, its gap and the widest line fit across the page.
        EXPECT_LE(page.Dialog().WidestWidth() + theme.GetImage(UiTheme::IMAGE_WARNING).Width() + 40, page.Width());
        EXPECT_EQ(ball->GetFrameTask()->GetParamString(NetPage::SYSTEM, NetPage::GLOBAL_GROUP, 0,
                                                       NetPage::IDENTIFIER_LAST_ID),
                  before);
        EXPECT_EQ(ball->GetDeviceName(), name);
        Answer(page, DialogBall::ID_OK);
    }
    // Punctuation the file and discovery carry is taken.
    NetPage& page = Make(DEVICE_CONDOR);
    // The first "_" is followed by "Condor_", which satisfies the tag rule; the "x=y;z" after it
    // shows that the rest need not be a number.
    Edit(page, NetPage::ID_IDENTIFIER, "St.1 (A/B) #2_Condor_x=y;z");
    EXPECT_EQ(ball->GetDeviceName(), "St.1 (A/B) #2_Condor_x=y;z");
}

TEST_F(NetPageTest, FieldsAndTheResetButtonFollowEditionAndVersions)
{
    // Versions are major * 100 + minor, so 3.24 is 324. Rows sit on both sides of a limit, such as
    // 512 and 513 for the Condor's mask and gateway. An Ethernet version of 900 keeps that
    // condition out of the way until the last two rows, where 805 and 806 alone decide about the
    // reset.
    const struct {
        const char* name;
        int32_t type, version, ethernet;
        bool mask, gateway, reset;
    } cases[] = {
        {"Kite 3.23", DEVICE_KITE, 323, 900, false, false, true},
        {"Kite 3.24", DEVICE_KITE, 324, 900, true, false, true},
        {"Kite 3.31", DEVICE_KITE, 331, 900, true, true, true},
        {"Kite 3.12", DEVICE_KITE, 312, 900, false, false, false},
        {"Merlin GEN2 2.65", DEVICE_MERLIN_GEN2, 265, 900, false, false, false},
        {"Merlin GEN2 2.66", DEVICE_MERLIN_GEN2, 266, 900, false, false, true},
        {"Condor 5.12", DEVICE_CONDOR, 512, 900, false, false, true},
        {"Condor 5.13", DEVICE_CONDOR, 513, 900, true, true, true},
        {"Condor 5.11", DEVICE_CONDOR, 511, 900, false, false, false},
        {"Condor GEN2 5.05", DEVICE_CONDOR_GEN2, 505, 900, false, false, true},
        {"Condor GEN2 5.04", DEVICE_CONDOR_GEN2, 504, 900, false, false, false},
        {"Condor Ivory 5.13", DEVICE_CONDOR_ALT, 513, 900, true, true, true},
        {"Ethernet 8.05 hides the reset", DEVICE_CONDOR_GEN2, 900, 805, true, true, false},
        {"Ethernet 8.06 shows it", DEVICE_CONDOR_GEN2, 900, 806, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetPage::ShowsSubnetMask(c.type, c.version), c.mask);
        EXPECT_EQ(NetPage::ShowsGateway(c.type, c.version), c.gateway);
        EXPECT_EQ(NetPage::ShowsReset(c.type, c.version, c.ethernet), c.reset);
    }
    // the page reads the frame's version word (major in the high byte) and the Ethernet version
    NetPage& page = Make(DEVICE_KITE_GEN2);
    // The mirror holds a packed word, not the decimal form used in the table: (3 << 8) | 24 is 792
    // and stands for 3.24, which the table writes as 324.
    Set(NetPage::VERSION_ID, (3 << 8) | 24);
    Set(66, (8 << 8) | 6);
    // Set changes only the mirror; the fields are looked at after a Refresh has applied the new
    // versions.
    page.Refresh();
    EXPECT_TRUE(page.Field(NetPage::ID_MASK).IsVisible());
    EXPECT_FALSE(page.Field(NetPage::ID_GATEWAY).IsVisible());
    EXPECT_TRUE(page.ResetButton().IsVisible());
    // Both versions drop by one minor step, to 3.23 and 8.05, so the same page must also hide what
    // it has just shown.
    Set(NetPage::VERSION_ID, (3 << 8) | 23);
    Set(66, (8 << 8) | 5);
    page.Refresh();
    EXPECT_FALSE(page.Field(NetPage::ID_MASK).IsVisible());
    EXPECT_FALSE(page.ResetButton().IsVisible());
}

TEST_F(NetPageTest, AnIvoryFrameIsNamedSoWhateverItsTypeName)
{
    // The type name is that of an ordinary Condor, so the word Ivory in the explanation can only
    // come from the device type.
    NetPage& page = Make(DEVICE_CONDOR_ALT, "0001_Condor_1");
    page.Notify(NOTIFY_PAGE_ACTIVE, &page, 1);
    EXPECT_EQ(page.Explanation().Text(), "This is the global Hv network name of this Condor Ivory frame.");
}

TEST_F(NetPageTest, AFirstGenerationFrameResetsItsNetCardByAMediaCommand)
{
    NetPage& page = Make(DEVICE_CONDOR);
    page.Notify(NOTIFY_ACTIVATED, &page.ResetButton(), 0);
    EXPECT_EQ(DialogText(page), "Reset frame net card?");
    // The reset waits for its Yes in the same pending action as the address edits, with the
    // button's id in place of a field's.
    EXPECT_EQ(page.PendingAction(), NetPage::ID_RESET);
    Answer(page, DialogBall::ID_YES);
    EXPECT_EQ(page.PendingAction(), 0);
}

}  // namespace

}  // namespace SystemPageNetPageTestLocal
