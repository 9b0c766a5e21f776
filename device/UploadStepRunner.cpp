/*
 * Pairs one background job with a follow-up in m_then, which also marks a step that has not been
 * taken up yet.
 */
#include "device/UploadStepRunner.h"

#include <utility>

bool UploadStepRunner::Post(std::function<void()> work, std::function<void()> then)
{
    if (m_worker.IsBusy())
        return false;
    // A missing follow-up becomes an empty function, since a null m_then would make TakeUp report
    // that no step had ended.
    m_then = then ? std::move(then) : [] {};
    if (m_worker.Post(std::move(work)))
        return true;
    m_then = nullptr;
    return false;
}

bool UploadStepRunner::TakeUp()
{
    if (m_worker.IsBusy())
        return true;
    if (!m_then)
        return false;
    // Moved out and cleared before the call, so that `then` can post the next step without its
    // follow-up being wiped afterwards.
    std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    then();
    return true;
}

void UploadStepRunner::Stop()
{
    m_worker.Wait();
    m_then = nullptr;
}
