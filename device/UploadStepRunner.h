#pragma once
#include "platform/posix/UploadWorker.h"

#include <functional>

// The update pages' blocking steps (upload-service commands that wait up to 20 s or 40 s for their
// reply, the wait for the link's upload mode) on a worker thread of their own, so that the UI
// thread never waits on them. A step is two halves: `work` runs on the worker, `then` on the UI
// thread at the first TakeUp after `work` has ended. Until then `work` owns what it was given.
// UI thread, except where said.
class UploadStepRunner {
public:
    // False (nothing posted) while a step's work runs. An ended step's `then` that was not taken up
    // yet is dropped: the new step replaces it.
    bool Post(std::function<void()> work, std::function<void()> then);
    // Runs the ended step's `then`. True while the page must not take a new step: one ran now, or
    // the worker is still on it.
    bool TakeUp();
    // Neither a step's work nor its UI half is pending.
    bool IsIdle() const { return !m_then && !m_worker.IsBusy(); }
    // Any thread: a posted step's work has not ended yet.
    bool IsBusy() const { return m_worker.IsBusy(); }
    // Blocks until the running work has ended; the next TakeUp runs its `then`. For tests and owners.
    void Wait() { m_worker.Wait(); }
    // Waits for the running work and drops its `then`: nothing of it runs afterwards.
    void Stop();

private:
    std::function<void()> m_then;
    UploadWorker m_worker;   // last: joined before what its work uses goes
};
