/*
 * Waits on the meter service's socket, reads datagrams until none is left, then waits again; each
 * accepted payload goes into the service's word ring in host order. Dropped datagrams and words
 * without room are tallied in two service counters, zeroed when the task starts. A stop is asked
 * for before each wait and each read, so at most the datagram in hand is finished.
 */
#include "comm/net/HvRxHvMsgMeterTask.h"

#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/MeterDatagram.h"
#include "platform/posix/SysLog.h"

namespace {
constexpr uint32_t PASS_MS = 1000;
constexpr uint32_t ERROR_PAUSE_MS = 100;   // after a socket error, so a failing socket is not spun on
}

int HvRxHvMsgMeterTask::Act()
{
    HvcomHvMsgMeter& s = *m_service;
    s.m_ringOverflow.store(0);
    s.m_illegalCount.store(0);
    while (!IsStopping()) {
        HvWaitSocketOrEvent(s.m_socket, false, &GetEvent(), PASS_MS);
        while (!IsStopping()) {
            const int r = s.receiveDatagram(m_buffer, sizeof m_buffer, "HvRxHvMsgMeterTask::Act()");
            if (r == 0)
                break;
            if (r == 2)
                continue;
            if (r < 0) {
                // An illegal datagram costs only itself: its error is cleared and reading goes on.
                // Other errors stay set and lead to the pause.
                if (s.getError() == HvcomService::ERR_ILLEGAL) {
                    s.clearError();
                    s.m_illegalCount.fetch_add(1);
                    continue;
                }
                Sleep(ERROR_PAUSE_MS);
                break;
            }
            const int length = HvServiceFrame::Get16(m_buffer + 2);
            const int count = MeterDatagram::WordCount(length);
            if (count < 0) {
                SysLog::Write("ERROR: HvRxHvMsgMeterTask::Act(): datagram payload of %i bytes is not whole words", length);
                s.m_illegalCount.fetch_add(1);
                continue;
            }
            if (count == 0)
                continue;
            // A datagram's words go into the ring whole or not at all.
            if (s.m_wordRing.Capacity() - 1 - s.m_wordRing.Size() < static_cast<uint32_t>(count)) {
                // Adds words, not datagrams: with a capacity of 1024 and 1000 held, 23 are free,
                // so a datagram of 30 adds 30.
                s.m_ringOverflow.fetch_add(static_cast<uint32_t>(count));
                continue;
            }
            const uint8_t* payload = m_buffer + HvServiceFrame::HEADER_SIZE;
            for (int i = 0; i < count; ++i)
                s.m_wordRing.Push(HvServiceFrame::Get32(payload + 4 * i));
        }
    }
    return 0;
}
