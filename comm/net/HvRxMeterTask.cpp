/*
 * Reads meter datagrams until none is left, sets the burst event for an end marker and pushes the
 * wanted start of other payloads into the service's byte ring. How much is wanted depends on the
 * engine mask, loaded anew for each datagram. An illegal datagram is counted and skipped, while
 * other receive errors bring a pause before the next wait.
 */
#include "comm/net/HvRxMeterTask.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/MeterDatagram.h"
#include "platform/posix/SysLog.h"

namespace {
constexpr uint32_t PASS_MS = 1000;
constexpr uint32_t ERROR_PAUSE_MS = 100;   // after a socket error, so a failing socket is not spun on
}

int HvRxMeterTask::Act()
{
    HvcomMeter& s = *m_service;
    s.m_ringOverflow.store(0);
    s.m_illegalCount.store(0);
    while (!IsStopping()) {
        HvWaitSocketOrEvent(s.m_socket, false, &GetEvent(), PASS_MS);
        while (!IsStopping()) {
            const int r = s.receiveDatagram(m_buffer, sizeof m_buffer, "HvRxMeterTask::Act()");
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
                Sleep(ERROR_PAUSE_MS);
                break;
            }
            const int length = HvServiceFrame::Get16(m_buffer + 2);
            const uint8_t* payload = m_buffer + HvServiceFrame::HEADER_SIZE;
            // The length is tested first because the buffer is reused: without a payload,
            // payload[0] could be left from an earlier datagram.
            if (length > 0 && payload[0] == MeterDatagram::END_OF_BURST) {
                s.m_burstEvent.Set();
                continue;
            }
            bool truncated = false;
            const int keep = MeterDatagram::SysExKeepLength(payload, length, s.m_engineMask.load(), truncated);
            if (truncated) {
                SysLog::Write("ERROR: HvRxMeterTask::Act(): meter message of %i bytes without its engine", length);
                s.m_illegalCount.fetch_add(1);
                continue;
            }
            // Overflow is counted per byte: if 8 bytes meet 5 free places and nothing is read
            // meanwhile, 5 go in and 3 are counted.
            for (int i = 0; i < keep; ++i)
                if (!s.m_byteRing.Push(payload[i]))
                    s.m_ringOverflow.fetch_add(1);
        }
    }
    return 0;
}
