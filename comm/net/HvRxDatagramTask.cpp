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
int HvRxDatagramTask<Payload>::ReadFd()
{
    return m_service->m_socket;
}

template <typename Payload>
uint64_t HvRxDatagramTask<Payload>::ReadSerial()
{
    return m_service->m_socketSerial;
}

template <typename Payload>
bool HvRxDatagramTask<Payload>::Drain()
{
    HvcomDatagramService<Payload>& s = *m_service;
    const char* caller = s.m_kind.receiveCaller;
    // On the runner's beat a socket with nothing waiting is not read.
    while (!IsStopping() && BeatRunner::MayRead()) {
        const int n = s.receiveDatagrams(m_batch, BATCH, caller);
        if (n < 0)
            return false;
        for (int i = 0; i < n; ++i) {
            const int r = s.checkDatagram(m_batch[i], caller);
            if (r == 2)
                continue;
            if (r == HvcomService::FRAME_DROPPED) {
                s.m_illegalCount.fetch_add(1);
                continue;
            }
            if (r < 0)
                return false;
            const uint8_t* frame = m_batch[i].data;
            const int length = HvServiceFrame::Get16(frame + 2);
            if (length % Payload::UNIT_SIZE != 0) {   // only a word payload can end in a part of a unit
                SysLog::Write("ERROR: %s: datagram payload of %i bytes is not whole words", caller, length);
                s.m_illegalCount.fetch_add(1);
                continue;
            }
            const int count = length / Payload::UNIT_SIZE;
            if (count == 0)
                continue;
            Payload::Get(frame + HvServiceFrame::HEADER_SIZE, m_units, count);
            s.takeDatagram(m_units, count);
        }
        // A batch that was not filled took all that waited: what comes now waits for the next read.
        if (n < BATCH)
            break;
    }
    return true;
}

template class HvRxDatagramTask<HvBytePayload>;
template class HvRxDatagramTask<HvWordPayload>;
