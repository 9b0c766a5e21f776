/*
 * Runs a task's Act on a thread of its own and ends it on request. The new thread records its
 * identity, applies the priority and the optional processor binding, and then enters Act. Waits go
 * through BeatWait with a deadline worked out from the milliseconds given. Stop raises the flag,
 * signals the event and then joins the thread.
 */
#include "platform/posix/ITask.h"

#include "platform/posix/BeatWait.h"

#include <sched.h>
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
    // Stored before ApplyPriority, which passes this kernel thread number to setpriority.
    task->m_threadId.store(static_cast<uint32_t>(syscall(SYS_gettid)));
    task->ApplyPriority();
    if (task->m_linkProcessor)
        task->ApplyLinkProcessor();
    task->Act();
    task->m_running.store(false, std::memory_order_release);
}

void ITask::ApplyPriority()
{
    // Best effort: a nice value per priority step; raising priority needs privileges and may be refused.
    int nice = 0;
    // A lower nice value means more processor time: PRIORITY_HIGHEST (2) gives -10,
    // PRIORITY_LOWEST (-2) gives 10.
    if (m_priority >= PRIORITY_TIME_CRITICAL)
        nice = -15;
    else
        nice = -5 * m_priority;
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_threadId.load()), nice);
}

namespace {
std::atomic<int> s_linkProcessor{-1};
}

int ITask::GetLinkProcessor()
{
    return s_linkProcessor.load(std::memory_order_acquire);
}

void ITask::ApplyLinkProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Zero names the calling thread, so this must run on the task's own thread.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    int chosen = s_linkProcessor.load(std::memory_order_acquire);
    if (chosen < 0) {
        const int here = sched_getcpu();
        if (here < 0 || here >= CPU_SETSIZE)
            return;
        // The first marked task to get here chooses; a later one finds its choice in chosen.
        if (s_linkProcessor.compare_exchange_strong(chosen, here, std::memory_order_acq_rel))
            chosen = here;
    }
    // The shared choice may lie outside this thread's allowed set; the task then stays unbound.
    if (chosen < 0 || chosen >= CPU_SETSIZE || !CPU_ISSET(chosen, &allowed))
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    sched_setaffinity(0, sizeof one, &one);   // best effort, as the priority
}

bool ITask::IsTaskThread() const
{
    return m_taskThread.load() == std::this_thread::get_id();
}

void ITask::Stop()
{
    // The flag goes up before the event, so a wait woken by it already sees the stop.
    m_stop.store(true, std::memory_order_release);
    m_event.Set();
    // A thread cannot join itself.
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
    return BeatWait::TaskWaitUntil(*this, extra1, extra2, BeatWait::DeadlineAfterMs(ms));
}
