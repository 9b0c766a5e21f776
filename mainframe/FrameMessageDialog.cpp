/*
 * Runs a frame's message dialog as a state machine whose state is the ball's dialog mode. The Show
 * methods open a dialog and note an operation count; Check, given a snapshot of the task's words,
 * compares the counts, updates progress, closes the dialog or turns it into a failure. Link
 * problems come first, then the current mode's own step, then the synchronisation dialog. Button
 * answers go to the upload or loudness-log code or close the dialog, and a closing answer runs
 * Check again at once so that the next dialog needs no further tick.
 */
#include "mainframe/FrameMessageDialog.h"

#include "comm/sync/SyncTransfer.h"
#include "device/DeviceBaseBall.h"
#include "device/DialogModeSet.h"
#include "device/MediaResultTexts.h"
#include "device/loudness/AlgoGaugeLogPage.h"
#include "mainframe/SyncTask.h"
#include "mainframe/SystemPageSWUpdateBase.h"

FrameDialogWords FrameDialogWords::Read(SyncTask& task)
{
    FrameDialogWords w;
    w.comState = task.GetComState();
    w.services = w.comState != SyncTask::COM_NONE;
    w.synchronized = task.IsSynchronized();
    w.sceneRecalls = task.GetSceneRecallCount();
    w.mediaOperations = task.GetMediaOperationCount();
    w.mediaProgress = task.GetMediaProgress();
    w.resultCode = task.GetMediaResultCode();
    w.uploadBusy = task.GetTransfer().m_uploadState.load() != SystemPage::SWUpdateBase::UPLOAD_STATE_IDLE;
    w.gaugeLogBusy = task.GetTransfer().m_gaugeLogState.load() != AlgoGaugeLogPage::UPLOAD_GAUGELOG_STATE_IDLE;
    w.transferProgress = task.GetTransfer().GetProgress();
    // A negative progress means failure; the text is fetched just for that case and otherwise
    // stays empty.
    if (w.transferProgress < 0)
        w.transferError = task.GetTransfer().GetUploadErrorText();
    return w;
}

void FrameMessageDialog::ShowRecallingScene(uint32_t sceneRecalls)
{
    m_ball.ShowMessage("Recalling scene...", DialogBall::SYMBOL_INFORMATION, 0, 0);
    // Check closes the dialog once the task's count differs from this mark. The mode is set after
    // ShowMessage so that it is the one Check finds.
    m_sceneMark = sceneRecalls;
    m_ball.SetDialogMode(MODE_SCENE_RECALL);
}

void FrameMessageDialog::ShowMediaOperation(const char* text, uint32_t mediaOperations)
{
    m_ball.ShowTransferWait(text);
    // Until the count leaves this mark, Check ignores the result code, which may still belong to
    // an earlier operation.
    m_mediaMark = mediaOperations;
}

void FrameMessageDialog::ShowFailure(const std::string& reason)
{
    // Built before ShowMessage replaces the dialog's text, since the running operation's text
    // becomes the start of the failure message.
    const std::string text = m_ball.GetDialogText() + " failed.\n" + reason + ".";
    m_ball.ShowMessage(text.c_str(), DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
    m_ball.SetDialogMode(DeviceBaseBall::DIALOG_ERROR);
}

void FrameMessageDialog::Check(const FrameDialogWords& w, uint32_t now)
{
    const int32_t mode = m_ball.GetDialogMode();
    if (!w.services) {
        if (mode != DeviceBaseBall::DIALOG_NOT_DETECTED)
            m_ball.ShowNotDetectedDialog();
        return;
    }
    if (w.comState != SyncTask::COM_RUNNING) {
        // An upload or log transfer keeps its own dialog while the link is not running, and a
        // message or question waits for its answer. The connecting dialog is not opened again on
        // each tick.
        if (w.comState == SyncTask::COM_UPLOAD || w.uploadBusy || w.gaugeLogBusy
            || IsDialogModeIn(mode, {DeviceBaseBall::DIALOG_MESSAGE, DeviceBaseBall::DIALOG_QUESTION,
                              DeviceBaseBall::DIALOG_CONNECTING}))
            return;
        m_ball.ShowConnectingDialog();
        return;
    }
    switch (mode) {
    case MODE_SCENE_RECALL:
        if (w.sceneRecalls != m_sceneMark)
            m_ball.CloseDialog();
        break;
    case DeviceBaseBall::DIALOG_TRANSFER:
        if (w.mediaOperations == m_mediaMark)
            break;
        // Result 0 is done, 1 still running with a progress, and others are failures.
        if (w.resultCode == 0)
            m_ball.CloseDialog();
        else if (w.resultCode == 1)
            m_ball.SetDialogProgress(w.mediaProgress);
        else
            ShowFailure(MediaResultTexts::Media(w.resultCode));
        break;
    case DeviceBaseBall::DIALOG_TRANSFER_COUNT:
        // Success does not close this dialog here; the synchronisation step below may replace it.
        if (w.resultCode != 0)
            ShowFailure(MediaResultTexts::Disk(w.resultCode));
        break;
    case DeviceBaseBall::DIALOG_BUSY:
    case MODE_TRANSFER_PROGRESS:
        if (w.transferProgress >= 100)
            m_ball.CloseDialog();
        else if (w.transferProgress >= 0)
            m_ball.SetDialogProgress(w.transferProgress);
        else
            ShowFailure(w.transferError);
        break;
    case DeviceBaseBall::DIALOG_TIMED_WAIT: {
        // Unsigned subtraction stays right when the tick wraps: a start of 0xFFFFFFFB and a now of
        // 5 give 10.
        const uint32_t spent = now - m_ball.GetTimedWaitStart();
        const uint32_t length = m_ball.GetTimedWaitLength();
        if (spent >= length)
            m_ball.CloseDialog();
        else
            m_ball.SetDialogProgress(static_cast<int32_t>(uint64_t{spent} * 100 / length));
        break;
    }
    default: break;
    }
    // Read again because the switch may have closed or replaced the dialog. A failure just shown
    // has a mode outside the list below, so it stays up for the user even while the frame is not
    // synchronized.
    const int32_t shownMode = m_ball.GetDialogMode();
    if (w.synchronized) {
        if (shownMode == DeviceBaseBall::DIALOG_RETRIEVING)
            m_ball.CloseDialog();
    } else if (IsDialogModeIn(shownMode, {DeviceBaseBall::DIALOG_NONE, DeviceBaseBall::DIALOG_NOT_DETECTED,
                                  DeviceBaseBall::DIALOG_CONNECTING, DeviceBaseBall::DIALOG_TIMED_WAIT,
                                  DeviceBaseBall::DIALOG_TRANSFER_COUNT})
               || shownMode > DeviceBaseBall::DIALOG_QUESTION) {
        m_ball.ShowRetrievingDialog();
    }
}

bool FrameMessageDialog::AnswerOk(const FrameDialogWords& words, uint32_t now)
{
    if (m_ball.GetDialogMode() != DeviceBaseBall::DIALOG_ERROR)
        return false;
    m_ball.CloseDialog();
    Check(words, now);
    return true;
}

// Yes is always taken as handled, even when neither dialog is up. No on the question is routed and
// passed on, while No elsewhere joins OK below the switch.
FrameMessageDialog::Answer FrameMessageDialog::AnswerButton(int32_t button, SyncTask& task, uint32_t now)
{
    const int32_t mode = m_ball.GetDialogMode();
    const bool upload = mode == DeviceBaseBall::DIALOG_MESSAGE;
    const bool question = mode == DeviceBaseBall::DIALOG_QUESTION;
    switch (button) {
    case DialogBall::ID_YES:
        if (upload)
            SystemPage::SWUpdateBase::RouteMessageButton(m_ball, task, button);
        else if (question)
            AlgoGaugeLogPage::RouteMessageButton(m_ball, task, button);
        return Answer::HANDLED;
    case DialogBall::ID_NO:
        if (upload) {
            SystemPage::SWUpdateBase::RouteMessageButton(m_ball, task, button);
            return Answer::HANDLED;
        }
        if (question) {
            AlgoGaugeLogPage::RouteMessageButton(m_ball, task, button);
            return Answer::PASS_ON;
        }
        break;
    case DialogBall::ID_OK:
        break;
    default:
        return Answer::NOT_MINE;
    }
    // OK, and No outside the upload's and the question's dialogs.
    if (upload) {
        // Closed, or the wait for the frame to come back; the upload page takes the link out of
        // its upload mode, and the next tick's step follows the link from there.
        SystemPage::SWUpdateBase::RouteMessageButton(m_ball, task, DialogBall::ID_OK);
        return Answer::HANDLED;
    }
    if (question)
        AlgoGaugeLogPage::RouteMessageButton(m_ball, task, DialogBall::ID_OK);
    else if (mode != DeviceBaseBall::DIALOG_ERROR)
        return Answer::NOT_MINE;
    m_ball.CloseDialog();
    // The words are read after the routed call, so the step sees any state that call changed.
    Check(FrameDialogWords::Read(task), now);
    return Answer::HANDLED;
}
