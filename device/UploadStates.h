#pragma once
#include <cstdint>
#include <initializer_list>

// The update pages' upload states, the words of a link's upload sub-state, and their log names.
// Each page goes through its own subset of them.
class UploadStates {
public:
    enum State : int16_t {
        UPLOAD_STATE_ERROR = -1,
        UPLOAD_STATE_IDLE = 0,
        UPLOAD_STATE_PREPARE_INITIALIZING = 1,
        UPLOAD_STATE_INITIALIZING = 2,
        UPLOAD_STATE_TRANSFERRING = 3,
        UPLOAD_STATE_STORING = 4,
        UPLOAD_STATE_REBOOTING = 5,
        UPLOAD_STATE_WAIT_RECONNECTING = 6,
        UPLOAD_STATE_USER_REBOOTING = 7,
        UPLOAD_STATE_RECONNECTING = 8,
        UPLOAD_STATE_PROGRAMMING = 9,
        UPLOAD_STATE_PREPARE_RESULT = 10,
        UPLOAD_STATE_INITIALIZING_LOG = 11,
        UPLOAD_STATE_TRANSFERRING_LOG = 12,
        UPLOAD_STATE_OBTAIN_RESULT = 13,
        UPLOAD_STATE_RESULT = 14,
        UPLOAD_STATE_DISPLAY_LOG = 15,
    };

    // "UPLOAD_STATE_..." of a state word; "UPLOAD_STATE_UNKNOWN" for one outside the page's `used`.
    static const char* Name(int state, std::initializer_list<State> used);
};
