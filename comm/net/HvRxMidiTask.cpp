/*
 * Reads frames from the MIDI service's connection and sorts their bytes by frame id into the main
 * or the auxiliary ring. The same loop watches for silence: what readFrame reports restarts the
 * time, and too long a gap sets a timeout error on the service. After a lasting read error the
 * task stays alive but reads no more, until it is stopped.
 */
#include "comm/net/HvRxMidiTask.h"

#include "comm/net/HvcomMidi.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

namespace {
// Longest real wait of one pass: the silence check also follows a test's manual clock, which
// moves without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

int HvRxMidiTask::Act()
{
    HvcomMidi& s = *m_service;
    s.m_byteOverflow.store(0);
    s.m_illegalCount.store(0);
    TimeStamp lastMessage = m_created;
    bool socketDone = false;   // after a closed connection or a socket error only the owner can help
    while (!IsStopping()) {
        const uint32_t quiet = lastMessage.Elapsed();
        // With 300 ms left until silence the wait is 300 ms, with 4000 ms left it is PASS_MS. Once
        // the limit has passed, PASS_MS is used instead of 0, so the loop does not spin.
        const uint32_t untilSilence = quiet >= HvcomMidi::SILENCE_MS ? PASS_MS : HvcomMidi::SILENCE_MS - quiet;
        HvWaitSocketOrEvent(socketDone ? HV_INVALID_SOCKET : s.m_socket, false, &GetEvent(),
                            untilSilence < PASS_MS ? untilSilence : PASS_MS);
        if (IsStopping())
            break;
        while (!socketDone) {
            const int r = s.readFrame("HvRxMidiTask::Act()");
            if (r == 0)
                break;
            // Comes before the result is judged, so a keepalive or an illegal frame also counts as
            // a sign of life.
            lastMessage.Now();
            if (r < 0) {
                if (s.getError() == HvcomService::ERR_ILLEGAL) {
                    s.clearError();
                    s.m_illegalCount.fetch_add(1);
                    continue;
                }
                socketDone = true;
                break;
            }
            const uint8_t* frame = s.rxFrame();
            const uint16_t id = HvServiceFrame::Get16(frame);
            const int length = HvServiceFrame::Get16(frame + 2);
            const uint8_t* payload = frame + HvServiceFrame::HEADER_SIZE;
            if (length == 1 && payload[0] == HvcomMidi::KEEPALIVE_BYTE)
                continue;
            Ring<uint8_t>& ring = id == HvcomMidi::AUX_ID ? s.m_auxRing : s.m_byteRing;
            std::atomic<uint32_t>& overflow = id == HvcomMidi::AUX_ID ? s.m_auxOverflow : s.m_byteOverflow;
            for (int i = 0; i < length; ++i)
                if (!ring.Push(payload[i]))
                    overflow.fetch_add(1);
        }
        // Requiring ERR_NONE keeps an earlier error from being overwritten and stops the timeout
        // from being logged again on each pass.
        if (lastMessage.Elapsed() >= HvcomMidi::SILENCE_MS && s.getError() == HvcomService::ERR_NONE) {
            SysLog::Write("ERROR: HvRxMidiTask::Act(): Error keepalive >= RX_KEEPALIVE_TIME");
            s.setError(HvcomService::ERR_TIMEOUT);
        }
    }
    return 0;
}
