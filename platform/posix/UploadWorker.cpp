/*
 * Hands one job at a time to a worker thread; m_busy spans the time from Post until the job has
 * returned, and one condition variable serves both directions.
 */
#include "platform/posix/UploadWorker.h"

UploadWorker::~UploadWorker()
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool UploadWorker::Post(std::function<void()> job)
{
    if (IsBusy() || !job)
        return false;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_job = std::move(job);
        m_busy.store(true, std::memory_order_release);
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_changed.notify_all();
    return true;
}

void UploadWorker::Wait()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    m_changed.wait(hold, [this] { return !m_busy.load(std::memory_order_acquire); });
}

void UploadWorker::Run()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_changed.wait(hold, [this] { return m_stop || m_job; });
        // The job is tested rather than m_stop, so a job posted before the stop still runs.
        if (!m_job)
            return;
        std::function<void()> job = std::move(m_job);
        m_job = nullptr;
        hold.unlock();
        job();
        // Clearing m_busy under the mutex keeps Wait from missing the wake-up between its test and
        // its sleep.
        hold.lock();
        m_busy.store(false, std::memory_order_release);
        m_changed.notify_all();
    }
}
