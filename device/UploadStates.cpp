/*
 * Turns a state number into its log name through a table that begins at state -1, after checking
 * the state against the caller's own list.
 */
#include "device/UploadStates.h"

#include <algorithm>
#include <iterator>

const char* UploadStates::Name(int state, std::initializer_list<State> used)
{
    // Entries must follow the enum's order without gaps, because the name is found by position.
    static constexpr const char* kNames[] = {
        "UPLOAD_STATE_ERROR",          "UPLOAD_STATE_IDLE",
        "UPLOAD_STATE_PREPARE_INITIALIZING", "UPLOAD_STATE_INITIALIZING",
        "UPLOAD_STATE_TRANSFERRING",   "UPLOAD_STATE_STORING",
        "UPLOAD_STATE_REBOOTING",      "UPLOAD_STATE_WAIT_RECONNECTING",
        "UPLOAD_STATE_USER_REBOOTING", "UPLOAD_STATE_RECONNECTING",
        "UPLOAD_STATE_PROGRAMMING",    "UPLOAD_STATE_PREPARE_RESULT",
        "UPLOAD_STATE_INITIALIZING_LOG", "UPLOAD_STATE_TRANSFERRING_LOG",
        "UPLOAD_STATE_OBTAIN_RESULT",  "UPLOAD_STATE_RESULT",
        "UPLOAD_STATE_DISPLAY_LOG",
    };
    // Here 15 - (-1) + 1 = 17 names are required. This catches a missing name, but not two that
    // are swapped.
    static_assert(std::size(kNames) == UPLOAD_STATE_DISPLAY_LOG - UPLOAD_STATE_ERROR + 1);
    const bool known = std::find(used.begin(), used.end(), state) != used.end();
    if (!known || state < UPLOAD_STATE_ERROR || state > UPLOAD_STATE_DISPLAY_LOG)
        return "UPLOAD_STATE_UNKNOWN";
    // The offset makes state -1 read entry 0 and state 3 read entry 4,
    // "UPLOAD_STATE_TRANSFERRING".
    return kNames[state - UPLOAD_STATE_ERROR];
}
