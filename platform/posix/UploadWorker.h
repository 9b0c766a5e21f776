#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs the upload and log pages' blocking steps (service commands that wait up to
// 80 s, the wait for the link's upload mode) so that the UI thread never waits on them. The UI thread
// posts one job at a time and, once IsBusy() is false again, takes up its result; a job owns the
// data it was given until then. The thread starts with the first job and is joined by the destructor,
// which waits for a running job.
class UploadWorker {
public:
    UploadWorker() = default;
    ~UploadWorker();
    UploadWorker(const UploadWorker&) = delete;
    UploadWorker& operator=(const UploadWorker&) = delete;

    // UI thread. False (nothing posted) while a job runs.
    bool Post(std::function<void()> job);
    // Any thread: a posted job has not finished yet.
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    // Blocks until the running job has finished. For tests and the destructor.
    void Wait();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_job;   // guarded by m_mutex
    bool m_stop = false;           // guarded by m_mutex
    std::atomic<bool> m_busy{false};
    std::thread m_thread;          // UI thread's
};
