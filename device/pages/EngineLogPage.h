#pragma once
#include "ui/widgets/FlipPageBall.h"

// An engine page's loudness-log sub-page as its engine page and the automatic log retrieval see
// it: the page under the tab "Log" and the two steps of an automatic transfer. The retrieval's
// thread calls the steps through the device ball, with the slot lock held.
class EngineLogPage : public FlipPageBall {
public:
    // Starts the dump of the engine's log; false when it could not start.
    virtual bool BeginGaugeLogDump() = 0;
    // One step of an automatic transfer: false when it failed; `done` set when it ended well.
    virtual bool StepAutoUpload(bool& done) = 0;
    // UI thread: the work other threads left for the page's Tick. No Tick reaches a hidden page,
    // so its device ball runs this on every root tick as well: a transfer that needs the UI
    // thread's part ends whether or not the page is shown. True when there was some.
    virtual bool RunPendingWork() { return false; }
};
