#include "comm/net/HvRxDatagramTask.h"

#include "comm/net/HvcomDatagramService.h"
#include "platform/posix/SysLog.h"

namespace {
constexpr uint32_t PASS_MS = 1000;
constexpr uint32_t ERROR_PAUSE_MS = 100;   // after a socket error, so a failing socket is not spun on
}

template <typename Payload>
int HvRxDatagramTask<Payload>::Act()
{
    HvcomDatagramService<Payload>& s = *m_service;
    s.m_ringOverflow.store(0);
    s.m_illegalCount.store(0);
    // Only a stop wakes a task on the runner.
    while (s.m_drainBeat > 0 && !IsStopping() && BeatRunner::Shared().SleepWhileRunning(*this, *this, s.m_drainBeat, true)) {
    }
    while (!IsStopping()) {
        HvWaitSocketOrEvent(s.m_socket, false, &GetEvent(), PASS_MS);
        if (!Drain())
            Sleep(ERROR_PAUSE_MS);
    }
    return 0;
}

template <typename Payload>
bool HvRxDatagramTask<Payload>::RunBeat()
{
    Drain();   // after an error the next beat is the pause
    return true;
}

template <typename Payload>
bool HvRxDatagramTask<Payload>::Drain()
{
    HvcomDatagramService<Payload>& s = *m_service;
    const char* caller = s.m_kind.receiveCaller;
    while (!IsStopping()) {
        const int r = s.receiveDatagram(m_buffer, sizeof m_buffer, caller);
        if (r == 0)
            break;
        if (r == 2)
            continue;
        if (r < 0) {
            if (s.getError() == HvcomService::ERR_ILLEGAL) {
                s.clearError();
                s.m_illegalCount.fetch_add(1);
                continue;
            }
            return false;
        }
        const int length = HvServiceFrame::Get16(m_buffer + 2);
        if (length % Payload::UNIT_SIZE != 0) {   // only a word payload can end in a part of a unit
            SysLog::Write("ERROR: %s: datagram payload of %i bytes is not whole words", caller, length);
            s.m_illegalCount.fetch_add(1);
            continue;
        }
        const int count = length / Payload::UNIT_SIZE;
        if (count == 0)
            continue;
        Payload::Get(m_buffer + HvServiceFrame::HEADER_SIZE, m_units, count);
        s.takeDatagram(m_units, count);
    }
    return true;
}

template class HvRxDatagramTask<HvBytePayload>;
template class HvRxDatagramTask<HvWordPayload>;
