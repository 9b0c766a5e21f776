#pragma once
#include "platform/posix/Event.h"

#include <atomic>
#include <cstdint>
#include <thread>

// A worker thread. Start runs Act on a new thread; Stop sets the stop flag and the task's wake
// event, then joins (unless called from the task itself). Every wait of a stopped task returns
// the task event at once, so a loop that waits through Sleep/WaitEvent leaves promptly.
// The owner stops the task before deleting it: the base destructor stops too, but by then the
// derived part that Act uses is already gone, so a derived task calls Stop in its own destructor.
class ITask {
public:
    // Priorities in the operating system's terms; applied as well as the process is allowed to.
    enum : int32_t {
        PRIORITY_LOWEST = -2, PRIORITY_BELOW_NORMAL = -1, PRIORITY_NORMAL = 0,
        PRIORITY_ABOVE_NORMAL = 1, PRIORITY_HIGHEST = 2, PRIORITY_TIME_CRITICAL = 15,
    };

    explicit ITask(int32_t priority = PRIORITY_NORMAL);
    virtual ~ITask();
    ITask(const ITask&) = delete;
    ITask& operator=(const ITask&) = delete;

    // The thread's body.
    virtual int Act() { return 0; }

    bool Start();       // false when already started or the thread cannot be made
    void Stop();        // any thread; joins unless called from the task itself
    bool IsStopping() const { return m_stop.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    bool IsStarted() const { return m_started; }
    bool IsTaskThread() const;
    uint32_t GetThreadId() const { return m_threadId.load(); }
    int32_t GetPriority() const { return m_priority; }

    // The device links' threads (synchronisation tasks and their services' receive and transmit
    // threads) wake many times a second for a few microseconds each. Spread over otherwise idle
    // processors every such wake costs several times what it costs when they share one, so a task
    // marked before Start keeps to the process's link processor: the processor the first marked
    // task began on. Nothing changes when the process may run on one processor only, or when the
    // system refuses the affinity.
    void KeepOnLinkProcessor() { m_linkProcessor = true; }
    bool IsOnLinkProcessor() const { return m_linkProcessor; }
    // The link processor chosen so far, or -1.
    static int GetLinkProcessor();

    // Wakes the task's waits (the task event).
    void Wake() { m_event.Set(); }
    Event& GetEvent() { return m_event; }

    // Waits on the task event; answers it (reset) when signalled or when stopping, null on time-out.
    Event* Sleep(uint32_t ms);
    // Waits on the extra events (in order, before the task event); the first signalled wins and is reset.
    Event* WaitEvent(Event* extra, uint32_t ms);
    Event* WaitEvents(Event* extra1, Event* extra2, uint32_t ms);

private:
    static void ThreadProc(ITask* task);
    void ApplyPriority();
    void ApplyLinkProcessor();

    std::thread m_thread;                     // owner's thread only
    std::atomic<std::thread::id> m_taskThread{};  // set by the task's thread as it begins
    std::atomic<uint32_t> m_threadId{0};
    int32_t m_priority;
    Event m_event;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    bool m_started = false;   // touched only by the owner's thread
    bool m_linkProcessor = false;   // set by the owner before Start
};
