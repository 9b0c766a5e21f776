#pragma once
#include <cstdint>

class DeviceBaseBall;
class SyncBaseTask;

// OK on an update page's message in the device ball's dialog, the same for the frame's and the
// units' update pages: it ends a failed upload (or one whose log could not be written), sends the
// power-cycle question's wait on to reconnecting, and otherwise closes the dialog. UI thread.
class UploadDialogAnswer {
public:
    static constexpr int16_t STATE_ERROR = -1;
    static constexpr int16_t STATE_IDLE = 0;
    static constexpr int16_t STATE_USER_REBOOTING = 7;
    static constexpr int16_t STATE_RECONNECTING = 8;

    static void Ok(DeviceBaseBall& device, SyncBaseTask& task);
};
