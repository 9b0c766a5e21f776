// The device ball's message dialog: every form, called through the ball as the families call it.
#include "device/DeviceDialog.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomHvMsg.h"
#include "device/DeviceBaseBall.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "hosts/headless/PngWriter.h"
#include "platform/posix/TickClock.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/TestPaths.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceDialogTestLocal {

namespace {

DiscoveryReply Reply(uint32_t type, const char* name, uint32_t deviceId = 0x1234)
{
    DiscoveryReply reply;
    reply.serviceType = type;
    reply.deviceId = deviceId;
    reply.port = 5000;
    std::snprintf(reply.name, sizeof reply.name, "%s", name);
    return reply;
}

}  // namespace

namespace {

using namespace devtest;

class DeviceDialogTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        device->Resize(640, 480);
        FaderField::CreateRow(device.get());
        for (int n = 0; n < 3; ++n)
            fields[n].Create(device->P(n), 130, 70 + 55 * n, 200, device.get());
        device->SetTypeName("Test");
        HvcomHvMsg hvmsg(Reply(SERVICE_HVMSG, "Hv_Test Studio 1"), 1);
        device->SetHvMsgServices(&hvmsg, nullptr, nullptr);
    }
    // The device ball with its dialog as the screen shows it, kept for looking at.
    void Dump(const char* name)
    {
        const ImageView canvas = Render(*device);
        const std::filesystem::path folder = testpaths::BinaryDir() / "dumps" / "device_dialogs";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(PngWriter::Write((folder / (std::string(name) + ".png")).string(), canvas));
    }

    ParamField fields[3];
};

// Every form: its text, symbol, buttons, progress bar and dialog mode; each dumped once.
TEST_F(DeviceDialogTest, EveryFormShowsItsTextAndSetsItsMode)
{
    using D = DeviceBaseBall;
    const int16_t INFO = DialogBall::SYMBOL_INFORMATION, WARN = DialogBall::SYMBOL_WARNING,
                  NONE = DialogBall::SYMBOL_NONE;
    const struct {
        const char* name;
        std::function<void(TestDevice&)> show;
        int32_t mode;
        std::vector<std::string> lines;
        int16_t symbol;
        std::vector<int32_t> buttons;
        int32_t progress;   // 100: no bar
    } cases[] = {
        {"not_detected", [](TestDevice& d) { d.ShowNotDetectedDialog(); }, D::DIALOG_NOT_DETECTED,
         {"Hv Helm cannot detect this Test device.", "Check that the device is turned on and",
          "connected to the Hv Helm network."},
         WARN, {300, 301}, 100},
        {"connecting", [](TestDevice& d) { d.ShowConnectingDialog(); }, D::DIALOG_CONNECTING,
         {"Hv Helm is trying to connect to this device.", "Check that the device is still functioning."}, WARN, {}, 100},
        {"retrieving", [](TestDevice& d) { d.ShowRetrievingDialog(); }, D::DIALOG_RETRIEVING,
         {"Retrieving data from 'Hv_Test Studio 1'", "Please wait..."}, INFO, {}, 100},
        {"transfer_wait", [](TestDevice& d) { d.ShowTransferWait("Loading bank 3"); }, D::DIALOG_TRANSFER,
         {"Loading bank 3.", "Please wait..."}, INFO, {}, 0},
        {"transfer_wait_count", [](TestDevice& d) { d.ShowTransferWaitCount("Reading the card", 4); },
         D::DIALOG_TRANSFER_COUNT, {"Reading the card.", "Please wait..."}, INFO, {}, 0},
        {"busy_wait", [](TestDevice& d) { d.ShowBusyWait("Storing preset"); }, D::DIALOG_BUSY,
         {"Storing preset.", "Please wait..."}, INFO, {}, 0},
        {"wait_message", [](TestDevice& d) { d.ShowWaitMessage("Rebooting", DialogBall::SYMBOL_WARNING, 51, 0); },
         D::DIALOG_MESSAGE, {"Rebooting.", "Please wait..."}, WARN, {51}, 100},
        {"message", [](TestDevice& d) { d.ShowMessage("Upload finished.\nRestart now?", DialogBall::SYMBOL_INFORMATION, 52, 53); },
         D::DIALOG_MESSAGE, {"Upload finished.", "Restart now?"}, INFO, {52, 53}, 100},
        {"plain_message", [](TestDevice& d) { d.ShowPlainMessage("Serial 0012345\nVersion 2.01", 50, 0); },
         D::DIALOG_MESSAGE, {"Serial 0012345", "Version 2.01"}, NONE, {50}, 100},
        {"message_large",
         [](TestDevice& d) {
             d.ShowMessageLarge("Upload log: image 1 of 3 verified, image 2 of 3 verified, image 3 of 3 verified; "
                                "the unit restarts by itself when the last image has been programmed.\nDone.");
         },
         D::DIALOG_MESSAGE, {}, NONE, {50}, 100},
        {"file_wait", [](TestDevice& d) { d.ShowFileWait("Sending file", "Bank", 35, true); }, D::DIALOG_MESSAGE,
         {"Sending file.", "File type: Bank", "Please wait..."}, INFO, {}, 35},
        {"file_wait_no_bar", [](TestDevice& d) { d.ShowFileWait("Sending file", "Scene", 35, false); },
         D::DIALOG_MESSAGE, {"Sending file.", "File type: Scene", "Please wait..."}, INFO, {}, 100},
        {"wait_progress", [](TestDevice& d) { d.ShowWaitProgress("Fetching the log", 60, true); }, D::DIALOG_MESSAGE,
         {"Fetching the log", "Please wait..."}, INFO, {}, 60},
        {"question", [](TestDevice& d) { d.ShowQuestion("Show the log?", DialogBall::SYMBOL_WARNING, 52, 53); },
         D::DIALOG_QUESTION, {"Show the log?"}, WARN, {52, 53}, 100},
        {"plain_question", [](TestDevice& d) { d.ShowPlainQuestion("Start  12:00:00\nEnd    12:30:00", 50, 51); },
         D::DIALOG_QUESTION, {"Start  12:00:00", "End    12:30:00"}, NONE, {50, 51}, 100},
        {"question_large",
         [](TestDevice& d) {
             d.ShowQuestionLarge("Program: News at Six\nStart: 2026-03-01 18:00:00\nEnd: 2026-03-01 18:30:00\n"
                                 "Integrated loudness: -23.0 LUFS\nLoudness range: 6.2 LU\nMaximum true peak: -1.4 dBTP");
         },
         D::DIALOG_QUESTION,
         {"Program: News at Six", "Start: 2026-03-01 18:00:00", "End: 2026-03-01 18:30:00",
          "Integrated loudness: -23.0 LUFS", "Loudness range: 6.2 LU", "Maximum true peak: -1.4 dBTP"},
         NONE, {50}, 100},
        {"wait_question", [](TestDevice& d) { d.ShowWaitQuestion("Fetching engine 2"); }, D::DIALOG_QUESTION,
         {"Fetching engine 2.", "Please wait..."}, INFO, {}, 0},
        {"timed_wait", [](TestDevice& d) { d.ShowTimedWait("Restarting the unit", 5000); }, D::DIALOG_TIMED_WAIT,
         {"Restarting the unit.", "Please wait..."}, INFO, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*device);
        DialogBall& dialog = device->GetDialog();
        EXPECT_EQ(device->GetDialogMode(), c.mode);
        EXPECT_TRUE(device->IsDialogShown());
        EXPECT_EQ(device->GetChild(device->GetChildCount() - 1), &dialog);
        EXPECT_EQ(dialog.GetRect(), device->GetClientRect());
        if (!c.lines.empty()) {
            ASSERT_EQ(dialog.LineCount(), static_cast<int32_t>(c.lines.size()));
            for (size_t n = 0; n < c.lines.size(); ++n)
                EXPECT_EQ(dialog.Line(static_cast<int32_t>(n)), c.lines[n]);
        }
        EXPECT_EQ(dialog.Symbol(), c.symbol);
        ASSERT_EQ(dialog.ButtonCount(), static_cast<int32_t>(c.buttons.size()));
        for (size_t n = 0; n < c.buttons.size(); ++n)
            EXPECT_EQ(dialog.Button(static_cast<int32_t>(n))->GetId(), c.buttons[n]);
        EXPECT_EQ(dialog.Progress(), c.progress);
        Dump(c.name);
    }
}

TEST_F(DeviceDialogTest, LargeTextsWrapWithinTheBall)
{
    std::string text;
    for (int n = 0; n < 40; ++n)
        text += "word" + std::to_string(n) + " ";
    device->ShowMessageLarge(text.c_str());
    DialogBall& dialog = device->GetDialog();
    EXPECT_GT(dialog.LineCount(), 1);
    EXPECT_LE(dialog.WidestWidth(), device->Width() - 40);
    EXPECT_EQ(dialog.DialogFont(), theme.GetFont(UiTheme::FONT_PLAIN_11));
}

TEST_F(DeviceDialogTest, TextsAreNeverFormats)
{
    device->ShowMessage("100% %s %n done", DialogBall::SYMBOL_INFORMATION, 50, 0);
    EXPECT_EQ(device->GetDialog().Line(0), "100% %s %n done");
    EXPECT_EQ(device->GetDialogText(), "100% %s %n done");
    device->ShowTransferWait("50% %d");
    EXPECT_EQ(device->GetDialog().Line(0), "50% %d.");
}

TEST_F(DeviceDialogTest, CloseRestoresTheDefaultFontAndTakesTheDialogOff)
{
    device->CloseDialog();   // nothing shown: nothing happens
    EXPECT_FALSE(device->IsDialogShown());
    device->ShowPlainMessage("Plain", 50, 0);
    EXPECT_EQ(device->GetDialog().DialogFont(), theme.GetFont(UiTheme::FONT_PLAIN_11));
    device->CloseDialog();
    EXPECT_EQ(device->GetDialogMode(), DeviceBaseBall::DIALOG_NONE);
    EXPECT_FALSE(device->IsDialogShown());
    EXPECT_EQ(device->GetDialog().DialogFont(), theme.GetFont(UiTheme::FONT_DIALOG));
    device->ShowPlainQuestion("Plain", 50, 0);
    device->ShowMessage("Normal", DialogBall::SYMBOL_INFORMATION, 50, 0);   // a form after a plain one
    EXPECT_EQ(device->GetDialog().DialogFont(), theme.GetFont(UiTheme::FONT_DIALOG));
}

TEST_F(DeviceDialogTest, TheDialogStaysAboveTheCovers)
{
    device->ShowMessage("Locked", DialogBall::SYMBOL_WARNING, 50, 0);
    device->SetUiLocked(true);
    device->ShowOverlay(true);
    EXPECT_EQ(device->GetChild(device->GetChildCount() - 1), &device->GetDialog());
    Dump("locked_with_message");
    device->CloseDialog();
    Dump("locked");
    device->SetUiLocked(false);
    device->ShowOverlay(false);
}

TEST_F(DeviceDialogTest, TimedWaitStartsOnTheClockAndProgressFollowsTheCaller)
{
    ScopedManualClock clock(7000);
    device->ShowTimedWait("Waiting", 2500);
    EXPECT_EQ(device->GetTimedWaitStart(), 7000u);
    EXPECT_EQ(device->GetTimedWaitLength(), 2500u);
    device->SetDialogProgress(40);
    EXPECT_EQ(device->GetDialog().Progress(), 40);
}

}  // namespace

}  // namespace DeviceDialogTestLocal
