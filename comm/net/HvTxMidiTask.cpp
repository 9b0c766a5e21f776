#include "comm/net/HvTxMidiTask.h"

#include "comm/net/HvcomMidi.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

namespace {
// Longest real wait of one pass: the keepalive also follows a test's manual clock, which moves
// without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

int HvTxMidiTask::Act()
{
    HvcomMidi& s = *m_service;
    s.m_sendOverflow.store(0);
    if (!HvSetNonBlocking(s.m_socket)) {
        SysLog::Write("ERROR: HvTxMidiTask::Act(): Error setting non block mode");
        s.setError(HvcomService::ERR_SOCKET_ERROR);
    }
    TimeStamp lastSend = m_created;
    while (!IsStopping()) {
        while (!IsStopping()) {
            const HvMidiMessage* message = s.m_sendQueue.Front();
            if (!message)
                break;
            const int n = message->Serialize(m_buffer);
            s.m_sendQueue.PopFront();
            s.sendAll(m_buffer, n, "midi", &GetEvent());
            lastSend.Now();
        }
        if (IsStopping())
            break;
        if (lastSend.Elapsed() >= HvcomMidi::KEEPALIVE_MS) {
            s.sendAll(KEEPALIVE_FRAME, sizeof KEEPALIVE_FRAME, "midi", &GetEvent());
            lastSend.Now();
        }
        const uint32_t idle = lastSend.Elapsed();
        const uint32_t untilKeepalive = idle >= HvcomMidi::KEEPALIVE_MS ? 0 : HvcomMidi::KEEPALIVE_MS - idle;
        WaitEvent(&s.m_sendEvent, untilKeepalive < PASS_MS ? untilKeepalive : PASS_MS);
    }
    return 0;
}
