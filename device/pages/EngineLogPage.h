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
};
