/*
 * Moves the transfer's upload state on when OK is pressed, then either puts up a wait message or
 * closes the dialog.
 */
#include "device/UploadDialogAnswer.h"

#include "comm/sync/SyncBaseTask.h"
#include "comm/sync/SyncTransfer.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/SysLog.h"
#include "ui/widgets/DialogBall.h"

void UploadDialogAnswer::Ok(DeviceBaseBall& device, SyncBaseTask& task)
{
    std::atomic<int16_t>& state = task.GetTransfer().m_uploadState;
    // This reset comes first: with access denied, even a state of 7 becomes idle, so the test
    // below fails and the dialog closes.
    if (state.load() == STATE_ERROR || task.IsAccessDenied())
        state.store(STATE_IDLE);
    if (state.load() == STATE_USER_REBOOTING) {
        state.store(STATE_RECONNECTING);
        SysLog::Write("UISetUploadState: UPLOAD_STATE_RECONNECTING");
        device.ShowWaitMessage("Reconnecting to the frame", DialogBall::SYMBOL_INFORMATION, 0, 0);
    } else {
        device.CloseDialog();
    }
}
