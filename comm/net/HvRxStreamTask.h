#pragma once
#include "comm/net/HvPayload.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

template <typename Payload>
class HvcomStreamService;

// Receives a streaming service's frames and hands each message's units to the service; watches for
// a silent device (error 12 after 5000 ms without a message). While the service has a drain beat
// (its owner's passes run on the shared runner, which reads the rings only on that beat) the
// runner takes the frames on the beat, just before the owner's pass, and the thread sleeps.
// Either way the silence is looked at when the thread's own wait would have run out without a
// frame: at most a real second after the last frame or look, never on the beat in between. The
// program's clock may run far ahead of real time (a test's clock, moved on by a page's ticks),
// and a device that keeps talking in real time is not silent between two of its messages.
template <typename Payload>
class HvRxStreamTask : public ITask, private BeatRunner::Client {
public:
    // Made on the owner's thread as the connection completes; its silence time counts from then.
    explicit HvRxStreamTask(HvcomStreamService<Payload>* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service)
    {
        m_lastMessage.Now();
        ScheduleLook();
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    // Takes every whole frame waiting, then looks at the silence when that look is due.
    void Drain();
    bool RunBeat() override;
    int ReadFd() override;
    uint64_t ReadSerial() override;
    // Real milliseconds until the silence is looked at (0: due now).
    uint32_t UntilLook() const;
    // The next look: after the wait the thread's own pass would make from now.
    void ScheduleLook();

    HvcomStreamService<Payload>* m_service;   // not owned; outlives the task
    TimeStamp m_lastMessage;
    uint64_t m_lookNs = 0;   // monotonic real time of the next look at the silence
    bool m_socketDone = false;   // after a closed connection or a socket error only the owner can help
    typename Payload::Unit m_units[Payload::MAX_UNITS] = {};
};

extern template class HvRxStreamTask<HvBytePayload>;
extern template class HvRxStreamTask<HvWordPayload>;
