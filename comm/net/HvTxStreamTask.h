#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"

#include <atomic>
#include <cstdint>
#include <mutex>

template <typename Payload>
class HvcomStreamService;

// Sends a streaming service's queued messages, and its keepalive after 3000 ms without sending.
// While the service has a drain beat (its owner's passes, which queue most messages, run on the
// shared runner) the runner sends what is queued as soon as the queue's event is set and looks at
// the keepalive on its beats, and the thread wakes only when the keepalive is due; a socket that cannot take more gives the sending back to
// the thread, which may wait for it.
template <typename Payload>
class HvTxStreamTask : public ITask, private BeatRunner::Client {
public:
    // Made on the owner's thread as the connection completes; its idle time counts from then.
    explicit HvTxStreamTask(HvcomStreamService<Payload>* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service)
    {
        m_lastSend.store(TickClock::NowMs());
        KeepOnLinkProcessor();
    }
    int Act() override;
    // Any thread: the service's drain beat changed.
    void BeatChanged() { m_beatChanged.Set(); }
    // The shared runner's thread, inside a pass that queues: sends what the socket takes at once.
    void SendPending();

private:
    // Sends the queued messages; without `mayWait` only while the socket takes them at once
    // (false: some are left).
    bool SendQueued(bool mayWait);
    void SendKeepaliveIfDue(bool mayWait);
    // Takes m_sendLock; without `mayWait` only when it is free.
    static bool TakeSendLock(std::unique_lock<std::mutex>& key, bool mayWait);
    uint32_t UntilKeepalive() const;
    // The passes on the runner while the drain beat lasts; the thread keeps the keepalive.
    void RunOnBeat(uint32_t beat);

    bool RunBeat() override;
    bool RunEvent() override;
    Event* BeatEvent() override;

    HvcomStreamService<Payload>* m_service;   // not owned; outlives the task
    std::mutex m_sendLock;                    // one sender at a time: the thread or the runner
    std::atomic<uint32_t> m_lastSend{0};      // tick of the last send
    Event m_beatChanged;
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + Payload::MAX_PAYLOAD] = {};   // under m_sendLock
};

extern template class HvTxStreamTask<HvBytePayload>;
extern template class HvTxStreamTask<HvWordPayload>;
