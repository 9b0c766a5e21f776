#include "comm/net/HvTxHvMsgTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

namespace {
// Longest real wait of one pass: the keepalive also follows a test's manual clock, which moves
// without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

int HvTxHvMsgTask::Act()
{
    HvcomHvMsg& s = *m_service;
    s.m_sendOverflow.store(0);
    if (!HvSetNonBlocking(s.m_socket)) {
        SysLog::Write("ERROR: HvTxHvMsgTask::Act(): Error setting non block mode");
        s.setError(HvcomService::ERR_SOCKET_ERROR);
    }
    TimeStamp lastSend = m_created;
    while (!IsStopping()) {
        while (!IsStopping()) {
            const HvMsgMessage* message = s.m_sendQueue.Front();
            if (!message)
                break;
            const int n = message->Serialize(m_buffer);
            s.m_sendQueue.PopFront();
            s.sendAll(m_buffer, n, "HvMsg", &GetEvent());
            lastSend.Now();
        }
        if (IsStopping())
            break;
        if (lastSend.Elapsed() >= HvcomHvMsg::KEEPALIVE_MS) {
            s.sendAll(HvcomHvMsg::KEEPALIVE_FRAME, sizeof HvcomHvMsg::KEEPALIVE_FRAME, "HvMsg", &GetEvent());
            lastSend.Now();
        }
        const uint32_t idle = lastSend.Elapsed();
        const uint32_t untilKeepalive = idle >= HvcomHvMsg::KEEPALIVE_MS ? 0 : HvcomHvMsg::KEEPALIVE_MS - idle;
        WaitEvent(&s.m_sendEvent, untilKeepalive < PASS_MS ? untilKeepalive : PASS_MS);
    }
    return 0;
}
