#pragma once
#include "platform/posix/UploadWorker.h"

#include <atomic>

class DialogBall;
class UiBall;

// The version pages' download of "VersionInfo.txt" from the device host's address to its path,
// behind a painted wait message; the page's tick takes up the result. UI thread only, apart from
// the download on the worker.
class VersionInfoFetch {
public:
    VersionInfoFetch() = default;
    VersionInfoFetch(const VersionInfoFetch&) = delete;
    VersionInfoFetch& operator=(const VersionInfoFetch&) = delete;

    // Shows the wait message on `owner` and starts the download; nothing while one runs.
    void Start(DialogBall& dialog, UiBall* owner);
    // From the page's tick: keeps the ticks coming while the download runs and, once it has ended,
    // shows "Version info updated" or the warning "Web connection failed" and returns true.
    bool Finish(DialogBall& dialog, UiBall* owner);
    bool IsFetching() const { return m_fetching; }
    // Waits for a running download (tests, and before the page goes).
    void Wait() { m_worker.Wait(); }

private:
    bool m_fetching = false;
    std::atomic<bool> m_fetched{false};   // the worker's result
    UploadWorker m_worker;                // last: joined before the members its job uses go
};
