#include "platform/posix/ITask.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

ITask::ITask(int32_t priority) : m_priority(priority)
{
}

ITask::~ITask()
{
    Stop();
    if (m_thread.joinable())
        m_thread.detach();   // only when the task deleted itself from its own thread
    m_event.Close();
}

bool ITask::Start()
{
    if (m_started)
        return false;
    m_started = true;
    m_running.store(true);
    std::thread t(&ITask::ThreadProc, this);
    m_thread = std::move(t);
    return true;
}

void ITask::ThreadProc(ITask* task)
{
    task->m_taskThread.store(std::this_thread::get_id());
    task->m_threadId.store(static_cast<uint32_t>(syscall(SYS_gettid)));
    task->ApplyPriority();
    task->Act();
    task->m_running.store(false, std::memory_order_release);
}

void ITask::ApplyPriority()
{
    // Best effort: a nice value per priority step; raising priority needs privileges and may be refused.
    int nice = 0;
    if (m_priority >= PRIORITY_TIME_CRITICAL)
        nice = -15;
    else
        nice = -5 * m_priority;
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_threadId.load()), nice);
}

bool ITask::IsTaskThread() const
{
    return m_taskThread.load() == std::this_thread::get_id();
}

void ITask::Stop()
{
    m_stop.store(true, std::memory_order_release);
    m_event.Set();
    if (IsTaskThread())
        return;
    if (m_thread.joinable())
        m_thread.join();
}

Event* ITask::Sleep(uint32_t ms)
{
    return WaitEvents(nullptr, nullptr, ms);
}

Event* ITask::WaitEvent(Event* extra, uint32_t ms)
{
    return WaitEvents(extra, nullptr, ms);
}

Event* ITask::WaitEvents(Event* extra1, Event* extra2, uint32_t ms)
{
    if (IsStopping())
        return &m_event;
    Event* events[3] = {extra1, extra2, &m_event};
    const int i = Event::WaitAny(events, 3, ms);
    if (i < 0)
        return nullptr;
    events[i]->Reset();
    return events[i];
}
