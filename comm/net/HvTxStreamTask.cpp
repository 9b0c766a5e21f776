#include "comm/net/HvTxStreamTask.h"

#include "comm/net/HvcomStreamService.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>

namespace {
// Longest real wait of one pass: the keepalive also follows a test's manual clock, which moves
// without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

template <typename Payload>
int HvTxStreamTask<Payload>::Act()
{
    using Service = HvcomStreamService<Payload>;
    Service& s = *m_service;
    s.m_sendOverflow.store(0);
    if (!HvSetNonBlocking(s.m_socket)) {
        SysLog::Write("ERROR: %s: Error setting non block mode", s.m_kind.transmitCaller);
        s.setError(HvcomService::ERR_SOCKET_ERROR);
    }
    while (!IsStopping()) {
        SendQueued(true);
        if (IsStopping())
            break;
        SendKeepaliveIfDue(true);
        if (const uint32_t beat = s.m_drainBeat.load(); beat > 0 && !s.m_sendQueue.Front()) {
            RunOnBeat(beat);
            continue;
        }
        const uint32_t untilKeepalive = UntilKeepalive();
        WaitEvents(&s.m_sendEvent, &m_beatChanged, untilKeepalive < PASS_MS ? untilKeepalive : PASS_MS);
    }
    return 0;
}

template <typename Payload>
void HvTxStreamTask<Payload>::RunOnBeat(uint32_t beat)
{
    HvcomStreamService<Payload>& s = *m_service;
    BeatRunner& runner = BeatRunner::Shared();
    if (!runner.Add(*this, beat, GetThreadId())) {
        // No runner: the thread keeps the sending, woken by the queue.
        WaitEvents(&s.m_sendEvent, &m_beatChanged, std::min(UntilKeepalive(), PASS_MS));
        return;
    }
    // The runner's beats also look at the keepalive, so this wait follows the real clock alone.
    while (!IsStopping() && s.m_drainBeat.load() == beat) {
        Event* woken = WaitEvent(&m_beatChanged, UntilKeepalive());
        if (woken == &GetEvent())
            break;   // stopping, or the runner gave the sending back
        SendKeepaliveIfDue(true);
    }
    runner.Remove(*this);
}

template <typename Payload>
bool HvTxStreamTask<Payload>::TakeSendLock(std::unique_lock<std::mutex>& key, bool mayWait)
{
    // The runner never waits for the thread's send.
    if (!mayWait)
        return key.try_lock();
    key.lock();
    return true;
}

template <typename Payload>
bool HvTxStreamTask<Payload>::SendQueued(bool mayWait)
{
    HvcomStreamService<Payload>& s = *m_service;
    std::unique_lock<std::mutex> key(m_sendLock, std::defer_lock);
    if (!TakeSendLock(key, mayWait))
        return true;   // the queue stays for the next beat
    while (!IsStopping()) {
        const typename HvcomStreamService<Payload>::Message* message = s.m_sendQueue.Front();
        if (!message)
            return true;
        const int n = message->Serialize(m_buffer);
        // The runner sends what finds room at once: a full socket keeps the message for the next
        // beat. A message that finds room for a part only (the buffer nearly full) goes whole.
        int sent = 0;
        if (!mayWait) {
            sent = s.sendSome(m_buffer, n);
            if (sent == 0)
                return false;
            sent = std::max(sent, 0);   // failed: sendAll tries again and reports it
        }
        s.m_sendQueue.PopFront();
        const uint32_t writtenTo = s.m_sendQueue.ReadPosition();
        if (sent < n)
            s.sendAll(m_buffer + sent, n - sent, s.m_kind.sendTag, &GetEvent());
        m_lastSend.store(TickClock::NowMs());
        s.m_lastWriteNs.store(BeatWait::NowNs(), std::memory_order_relaxed);
        s.m_writtenTo.store(writtenTo, std::memory_order_release);
    }
    return true;
}

template <typename Payload>
uint32_t HvTxStreamTask<Payload>::UntilKeepalive() const
{
    const uint32_t idle = TickClock::NowMs() - m_lastSend.load();
    return idle >= HvcomStreamService<Payload>::KEEPALIVE_MS ? 0 : HvcomStreamService<Payload>::KEEPALIVE_MS - idle;
}

template <typename Payload>
void HvTxStreamTask<Payload>::SendKeepaliveIfDue(bool mayWait)
{
    HvcomStreamService<Payload>& s = *m_service;
    std::unique_lock<std::mutex> key(m_sendLock, std::defer_lock);
    if (!TakeSendLock(key, mayWait))
        return;
    if (IsStopping() || UntilKeepalive() > 0)
        return;
    s.sendAll(s.m_kind.keepalive.data(), static_cast<int>(s.m_kind.keepalive.size()), s.m_kind.sendTag, &GetEvent());
    m_lastSend.store(TickClock::NowMs());
}

template <typename Payload>
Event* HvTxStreamTask<Payload>::BeatEvent()
{
    return &m_service->m_sendEvent;
}

template <typename Payload>
bool HvTxStreamTask<Payload>::RunEvent()
{
    if (IsStopping())
        return false;
    if (SendQueued(false))
        return true;
    Wake();   // the thread waits for the socket
    return false;
}

template <typename Payload>
void HvTxStreamTask<Payload>::SendPending()
{
    // What the socket does not take now goes as the runner answers the queue's event, or the
    // thread takes over.
    SendQueued(false);
}

template <typename Payload>
bool HvTxStreamTask<Payload>::RunBeat()
{
    if (!RunEvent())
        return false;
    SendKeepaliveIfDue(false);
    return true;
}

template class HvTxStreamTask<HvBytePayload>;
template class HvTxStreamTask<HvWordPayload>;
