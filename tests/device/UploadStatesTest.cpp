/*
 * Checks the lookup that turns an upload state number into the name of its constant, where the
 * caller passes the list of states it uses and a state absent from that list comes back as
 * UPLOAD_STATE_UNKNOWN.
 */
#include "device/UploadStates.h"

#include <gtest/gtest.h>

#include <string>

namespace UploadStatesTestLocal {

TEST(UploadStates, NamesEveryStateAPageUsesAndNoOther)
{
    using S = UploadStates;
    // The names are spelled out as literals beside their constants, so a text that drifts from its
    // constant fails here.
    const struct {
        int state;
        const char* name;
    } named[] = {
        {S::UPLOAD_STATE_ERROR, "UPLOAD_STATE_ERROR"},
        {S::UPLOAD_STATE_IDLE, "UPLOAD_STATE_IDLE"},
        {S::UPLOAD_STATE_PREPARE_INITIALIZING, "UPLOAD_STATE_PREPARE_INITIALIZING"},
        {S::UPLOAD_STATE_INITIALIZING, "UPLOAD_STATE_INITIALIZING"},
        {S::UPLOAD_STATE_TRANSFERRING, "UPLOAD_STATE_TRANSFERRING"},
        {S::UPLOAD_STATE_STORING, "UPLOAD_STATE_STORING"},
        {S::UPLOAD_STATE_REBOOTING, "UPLOAD_STATE_REBOOTING"},
        {S::UPLOAD_STATE_WAIT_RECONNECTING, "UPLOAD_STATE_WAIT_RECONNECTING"},
        {S::UPLOAD_STATE_USER_REBOOTING, "UPLOAD_STATE_USER_REBOOTING"},
        {S::UPLOAD_STATE_RECONNECTING, "UPLOAD_STATE_RECONNECTING"},
        {S::UPLOAD_STATE_PROGRAMMING, "UPLOAD_STATE_PROGRAMMING"},
        {S::UPLOAD_STATE_PREPARE_RESULT, "UPLOAD_STATE_PREPARE_RESULT"},
        {S::UPLOAD_STATE_INITIALIZING_LOG, "UPLOAD_STATE_INITIALIZING_LOG"},
        {S::UPLOAD_STATE_TRANSFERRING_LOG, "UPLOAD_STATE_TRANSFERRING_LOG"},
        {S::UPLOAD_STATE_OBTAIN_RESULT, "UPLOAD_STATE_OBTAIN_RESULT"},
        {S::UPLOAD_STATE_RESULT, "UPLOAD_STATE_RESULT"},
        {S::UPLOAD_STATE_DISPLAY_LOG, "UPLOAD_STATE_DISPLAY_LOG"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(S::Name(c.state, {S::State(c.state)}), c.name);
        // The same number against a list of two: IDLE and RESULT keep their names, while STORING,
        // for example, must come back as unknown although the check above has just named it.
        EXPECT_STREQ(S::Name(c.state, {S::UPLOAD_STATE_IDLE, S::UPLOAD_STATE_RESULT}),
                     c.state == S::UPLOAD_STATE_IDLE || c.state == S::UPLOAD_STATE_RESULT ? c.name
                                                                                           : "UPLOAD_STATE_UNKNOWN");
    }
    // None of these numbers belongs to a named state. Each is put in its own list, so being listed
    // must not be enough to get a name.
    for (int outside : {-2, 16, 32767}) {
        SCOPED_TRACE(outside);
        EXPECT_STREQ(S::Name(outside, {S::State(outside)}), "UPLOAD_STATE_UNKNOWN");
    }
}

}  // namespace UploadStatesTestLocal
