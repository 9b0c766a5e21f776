#include "comm/net/HvRxStreamTask.h"

#include "comm/net/HvcomStreamService.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

namespace {
// Longest real wait of one pass: the silence check also follows a test's manual clock, which
// moves without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

template <typename Payload>
int HvRxStreamTask<Payload>::Act()
{
    using Service = HvcomStreamService<Payload>;
    Service& s = *m_service;
    s.m_ringOverflow.store(0);
    s.m_illegalCount.store(0);
    while (!IsStopping()) {
        // The owner changes the beat and then wakes this task, whichever way it waits.
        if (const uint32_t beat = s.m_drainBeat.load(); beat > 0) {
            if (BeatRunner::Shared().SleepWhileRunning(*this, *this, beat, true))
                continue;
        }
        const int woken =
            HvWaitSocketOrEvent(m_socketDone ? HV_INVALID_SOCKET : s.m_socket, false, &GetEvent(), UntilLook());
        if (IsStopping())
            break;
        if (woken == 2)
            GetEvent().Reset();   // before the beat is read again
        Drain();
    }
    return 0;
}

template <typename Payload>
bool HvRxStreamTask<Payload>::RunBeat()
{
    Drain();
    return true;
}

template <typename Payload>
int HvRxStreamTask<Payload>::ReadFd()
{
    return m_socketDone ? -1 : m_service->m_socket;
}

template <typename Payload>
uint64_t HvRxStreamTask<Payload>::ReadSerial()
{
    return m_service->m_socketSerial;
}

template <typename Payload>
uint32_t HvRxStreamTask<Payload>::UntilLook() const
{
    const uint64_t now = BeatWait::NowNs();
    return now >= m_lookNs ? 0 : static_cast<uint32_t>((m_lookNs - now + 999999u) / 1000000u);
}

template <typename Payload>
void HvRxStreamTask<Payload>::ScheduleLook()
{
    using Service = HvcomStreamService<Payload>;
    const uint32_t quiet = m_lastMessage.Elapsed();
    const uint32_t untilSilence = quiet >= Service::SILENCE_MS ? PASS_MS : Service::SILENCE_MS - quiet;
    m_lookNs = BeatWait::DeadlineAfterMs(untilSilence < PASS_MS ? untilSilence : PASS_MS);
}

template <typename Payload>
void HvRxStreamTask<Payload>::Drain()
{
    using Service = HvcomStreamService<Payload>;
    Service& s = *m_service;
    const typename Service::Kind& kind = s.m_kind;
    // On the runner's beat a quiet socket is not read: the look below still comes when due.
    while (!m_socketDone && !IsStopping() && BeatRunner::MayRead()) {
        const int r = s.readFrame(kind.receiveCaller);
        if (r == 0)
            break;
        m_lastMessage.Now();
        ScheduleLook();
        if (r == HvcomService::FRAME_DROPPED) {
            s.m_illegalCount.fetch_add(1);
            continue;
        }
        if (r < 0) {
            if (kind.logReceiveError && s.getError() == HvcomService::ERR_SOCKET_ERROR)
                SysLog::Write("ERROR: %s: WSA error", kind.receiveCaller);
            m_socketDone = true;
            break;
        }
        const uint8_t* frame = s.rxFrame();
        const int count = Service::DecodeUnits(frame, m_units);
        if (count > 0)
            s.takeMessage(HvServiceFrame::Get16(frame), m_units, count);
    }
    if (UntilLook() > 0)
        return;
    if (m_lastMessage.Elapsed() >= Service::SILENCE_MS && s.getError() == HvcomService::ERR_NONE) {
        SysLog::Write("ERROR: %s: Error keepalive >= RX_KEEPALIVE_TIME", kind.silenceCaller);
        s.setError(HvcomService::ERR_TIMEOUT);
    }
    ScheduleLook();
}

template class HvRxStreamTask<HvBytePayload>;
template class HvRxStreamTask<HvWordPayload>;
