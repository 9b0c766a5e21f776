// The frame's dialog step: (link, operation and transfer words, dialog mode) to (mode, text).
#include "mainframe/FrameMessageDialog.h"

#include "device/DeviceBaseBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameMessageDialogTestLocal {

namespace {

using namespace devtest;
using D = DeviceBaseBall;

constexpr int RUNNING = SyncTask::COM_RUNNING;
constexpr uint32_t NOW = 50000;

// COM_NONE is the one state that means no services. Fields not set here keep the defaults of
// FrameDialogWords, so a case has to name just what differs.
FrameDialogWords Words(int comState, bool synchronized)
{
    FrameDialogWords w;
    w.services = comState != SyncTask::COM_NONE;
    w.comState = comState;
    w.synchronized = synchronized;
    return w;
}

class FrameDialog : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        device->Resize(640, 480);
        device->SetTypeName("Condor");
    }
    FrameMessageDialog& Messages() { return *m_messages; }
    void TearDown() override
    {
        // The dialog was built on *device, so it goes before the base class tears down.
        m_messages.reset();
        DeviceWidgetTest::TearDown();
    }
    std::unique_ptr<FrameMessageDialog> m_messages = nullptr;
    // Replaces an earlier dialog object, and with it the operation and count that object was
    // opened with.
    void Make() { m_messages = std::make_unique<FrameMessageDialog>(*device); }
};

}  // namespace

// Each case opens a dialog, makes one Check with its words and looks at the mode left behind. The
// link cases show the order of precedence: no services gives not detected, a link below running
// gives connecting, and a running link that is not synchronised gives retrieving. Upload mode and
// a busy software upload both hold back the connecting message.
TEST_F(FrameDialog, StepFromTheTasksWords)
{
    FrameDialogWords synced = Words(RUNNING, true);
    // Works on a copy of synced, so a change made for one case does not reach the next.
    const auto with = [&](std::function<void(FrameDialogWords&)> change) {
        FrameDialogWords w = synced;
        change(w);
        return w;
    };
    // Scene and media dialogs are opened with the count at that moment, and a different count
    // tells that the frame has answered. Opened at 7, a recall still waits at 7 and closes at 8. A
    // media operation opened at 3 ignores result code 7 while the count is 3, since that code
    // belongs to an earlier operation; at 4 the same code means write protected. Code 1 at count 4
    // is still in progress.
    const struct {
        const char* name;
        // Takes both objects because scene and media dialogs open through FrameMessageDialog,
        // which is given the count, while the others open on the device itself.
        std::function<void(FrameMessageDialog&, D&)> open;   // the dialog before the step
        FrameDialogWords words;
        int32_t mode;
        // Null means the text is not compared.
        const char* text;   // the dialog text after the step, when the step leaves a message
    } cases[] = {
        {"no services: not detected", [](auto&, D&) {}, Words(SyncTask::COM_NONE, false), D::DIALOG_NOT_DETECTED, nullptr},
        {"link lost: connecting", [](auto&, D&) {}, Words(SyncTask::COM_SIGN_ON, false), D::DIALOG_CONNECTING, nullptr},
        {"upload mode: left alone", [](auto&, D&) {}, Words(SyncTask::COM_UPLOAD, false), D::DIALOG_NONE, nullptr},
        {"software upload busy: no connecting", [](auto&, D&) {},
         [] { auto w = Words(SyncTask::COM_CONNECT, false); w.uploadBusy = true; return w; }(), D::DIALOG_NONE, nullptr},
        {"running, not synchronised: retrieving", [](auto&, D&) {}, Words(RUNNING, false), D::DIALOG_RETRIEVING, nullptr},
        {"synchronised: retrieving closes", [](auto&, D& d) { d.ShowRetrievingDialog(); }, synced, D::DIALOG_NONE, nullptr},
        {"scene recall waits for the scene", [](auto& m, D&) { m.ShowRecallingScene(7); }, with([](auto& w) { w.sceneRecalls = 7; }),
         FrameMessageDialog::MODE_SCENE_RECALL, "Recalling scene..."},
        {"scene arrived", [](auto& m, D&) { m.ShowRecallingScene(7); }, with([](auto& w) { w.sceneRecalls = 8; }), D::DIALOG_NONE,
         nullptr},
        {"media operation succeeded", [](auto& m, D&) { m.ShowMediaOperation("Format card", 3); },
         with([](auto& w) { w.mediaOperations = 4; }), D::DIALOG_NONE, nullptr},
        {"media operation in progress", [](auto& m, D&) { m.ShowMediaOperation("Format card", 3); },
         with([](auto& w) { w.mediaOperations = 4; w.resultCode = 1; w.mediaProgress = 40; }), D::DIALOG_TRANSFER, "Format card"},
        {"media write protected", [](auto& m, D&) { m.ShowMediaOperation("Format card", 3); },
         with([](auto& w) { w.mediaOperations = 4; w.resultCode = 7; }), D::DIALOG_ERROR,
         "Format card failed.\nMedia is write protected."},
        {"media code past the list", [](auto& m, D&) { m.ShowMediaOperation("Format card", 3); },
         with([](auto& w) { w.mediaOperations = 4; w.resultCode = 14; }), D::DIALOG_ERROR,
         "Format card failed.\nAn unspecified error occurred."},
        {"media count unchanged", [](auto& m, D&) { m.ShowMediaOperation("Format card", 3); },
         with([](auto& w) { w.mediaOperations = 3; w.resultCode = 7; }), D::DIALOG_TRANSFER, "Format card"},
        {"disk error", [](auto&, D& d) { d.ShowTransferWaitCount("Copy bank", 0); }, with([](auto& w) { w.resultCode = 15; }),
         D::DIALOG_ERROR, "Copy bank failed.\nDisk or card is full."},
        {"disk code past the list", [](auto&, D& d) { d.ShowTransferWaitCount("Copy bank", 0); },
         with([](auto& w) { w.resultCode = 19; }), D::DIALOG_ERROR, "Copy bank failed.\nUnknown error (code 19)."},
        {"transfer done", [](auto&, D& d) { d.ShowBusyWait("Sending bank"); }, with([](auto& w) { w.transferProgress = 100; }),
         D::DIALOG_NONE, nullptr},
        {"transfer going on", [](auto&, D& d) { d.ShowBusyWait("Sending bank"); }, with([](auto& w) { w.transferProgress = 30; }),
         D::DIALOG_BUSY, "Sending bank"},
        {"transfer failed", [](auto&, D& d) { d.ShowBusyWait("Sending bank"); },
         with([](auto& w) { w.transferProgress = -1; w.transferError = "Data transmission timed out"; }), D::DIALOG_ERROR,
         "Sending bank failed.\nData transmission timed out."},
        {"timed wait running", [](auto&, D& d) { d.ShowTimedWait("Restarting", 4000); }, synced, D::DIALOG_TIMED_WAIT, "Restarting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is shared by the cases, so a dialog left by the one before must be closed
        // first.
        device->CloseDialog();
        Make();
        c.open(Messages(), *device);
        // 100 ms into a timed wait leaves the 4000 ms case 3900 ms short of its end. The other
        // cases open no timed wait.
        Messages().Check(c.words, device->GetTimedWaitStart() + 100);
        EXPECT_EQ(device->GetDialogMode(), c.mode);
        if (c.text) {
            EXPECT_EQ(device->GetDialogText(), c.text);
        }
    }
}

TEST_F(FrameDialog, NotDetectedIsShownOnceAndTimedWaitEndsOnTime)
{
    Make();
    FrameDialogWords none = Words(SyncTask::COM_NONE, false);
    Messages().Check(none, NOW);
    ASSERT_EQ(device->GetDialogMode(), D::DIALOG_NOT_DETECTED);
    device->ShowWaitProgress("Still looking", 55, true);   // a second showing would replace this text
    // The mode goes back but the new text stays, so the next Check has to recognise its own dialog
    // by the mode alone.
    device->SetDialogMode(D::DIALOG_NOT_DETECTED);
    Messages().Check(none, NOW + 50);
    EXPECT_EQ(device->GetDialogText(), "Still looking");
    EXPECT_EQ(device->GetDialogMode(), D::DIALOG_NOT_DETECTED);

    device->CloseDialog();
    device->ShowTimedWait("Restarting", 4000);
    // ShowTimedWait takes no time argument, so the start is read back from the device instead of
    // assuming NOW.
    const uint32_t start = device->GetTimedWaitStart();
    Messages().Check(Words(RUNNING, true), start + 3999);
    EXPECT_EQ(device->GetDialogMode(), D::DIALOG_TIMED_WAIT);
    // The wait ends at exactly its length: 3999 ms still shows it and 4000 ms closes it.
    Messages().Check(Words(RUNNING, true), start + 4000);
    EXPECT_EQ(device->GetDialogMode(), D::DIALOG_NONE);
}

// The words stay the same through the whole test, with the failed transfer still in them. Once the
// dialog is closed no transfer is open to report on, so the second step passes over the failure
// and goes by the link state.
TEST_F(FrameDialog, OkClosesAShownFailureAndStepsAgain)
{
    Make();
    device->ShowBusyWait("Sending bank");
    FrameDialogWords failed = Words(RUNNING, false);
    failed.transferProgress = -1;
    failed.transferError = "Invalid preset data in file";
    Messages().Check(failed, NOW);
    ASSERT_EQ(device->GetDialogMode(), D::DIALOG_ERROR);
    EXPECT_TRUE(Messages().AnswerOk(failed, NOW));
    EXPECT_EQ(device->GetDialogMode(), D::DIALOG_RETRIEVING) << "closed, then the step: not synchronised";
    // The retrieving dialog is up now, so OK has no failure to close and the answer is false.
    EXPECT_FALSE(Messages().AnswerOk(failed, NOW)) << "not a failure shown";
}

}  // namespace FrameMessageDialogTestLocal
