#include "comm/net/HvTxStreamTask.h"

#include "comm/net/HvcomStreamService.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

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
    const typename Service::Kind& kind = s.m_kind;
    s.m_sendOverflow.store(0);
    if (!HvSetNonBlocking(s.m_socket)) {
        SysLog::Write("ERROR: %s: Error setting non block mode", kind.transmitCaller);
        s.setError(HvcomService::ERR_SOCKET_ERROR);
    }
    TimeStamp lastSend = m_created;
    while (!IsStopping()) {
        while (!IsStopping()) {
            const typename Service::Message* message = s.m_sendQueue.Front();
            if (!message)
                break;
            const int n = message->Serialize(m_buffer);
            s.m_sendQueue.PopFront();
            s.sendAll(m_buffer, n, kind.sendTag, &GetEvent());
            lastSend.Now();
        }
        if (IsStopping())
            break;
        if (lastSend.Elapsed() >= Service::KEEPALIVE_MS) {
            s.sendAll(kind.keepalive.data(), static_cast<int>(kind.keepalive.size()), kind.sendTag, &GetEvent());
            lastSend.Now();
        }
        const uint32_t idle = lastSend.Elapsed();
        const uint32_t untilKeepalive = idle >= Service::KEEPALIVE_MS ? 0 : Service::KEEPALIVE_MS - idle;
        WaitEvent(&s.m_sendEvent, untilKeepalive < PASS_MS ? untilKeepalive : PASS_MS);
    }
    return 0;
}

template class HvTxStreamTask<HvBytePayload>;
template class HvTxStreamTask<HvWordPayload>;
