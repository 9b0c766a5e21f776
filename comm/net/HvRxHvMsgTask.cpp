#include "comm/net/HvRxHvMsgTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

namespace {
// Longest real wait of one pass: the silence check also follows a test's manual clock, which
// moves without waking anybody. Long enough that idle connections cost next to nothing.
constexpr uint32_t PASS_MS = 1000;
}

int HvRxHvMsgTask::Act()
{
    HvcomHvMsg& s = *m_service;
    s.m_wordOverflow.store(0);
    s.m_illegalCount.store(0);
    uint32_t words[HvMsgMessage::MAX_WORDS];
    TimeStamp lastMessage = m_created;
    bool socketDone = false;   // after a closed connection or a socket error only the owner can help
    while (!IsStopping()) {
        const uint32_t quiet = lastMessage.Elapsed();
        const uint32_t untilSilence = quiet >= HvcomHvMsg::SILENCE_MS ? PASS_MS : HvcomHvMsg::SILENCE_MS - quiet;
        HvWaitSocketOrEvent(socketDone ? HV_INVALID_SOCKET : s.m_socket, false, &GetEvent(),
                            untilSilence < PASS_MS ? untilSilence : PASS_MS);
        if (IsStopping())
            break;
        while (!socketDone) {
            const int r = s.readFrame("HvRxHvMsgTask::Act()");
            if (r == 0)
                break;
            lastMessage.Now();
            if (r < 0) {
                if (s.getError() == HvcomService::ERR_ILLEGAL) {
                    s.clearError();
                    s.m_illegalCount.fetch_add(1);
                    continue;
                }
                if (s.getError() == HvcomService::ERR_SOCKET_ERROR)
                    SysLog::Write("ERROR: HvRxHvMsgTask::Act(): WSA error");
                socketDone = true;
                break;
            }
            const uint8_t* frame = s.rxFrame();
            const int count = HvcomHvMsg::DecodeWords(frame + HvServiceFrame::HEADER_SIZE,
                                                      HvServiceFrame::Get16(frame + 2), words, HvMsgMessage::MAX_WORDS);
            if (count == 0)
                continue;
            if (words[0] != 0) {
                // A message goes into the ring whole or not at all, so the reader never sees half of one.
                if (s.m_wordRing.Capacity() - 1 - s.m_wordRing.Size() < static_cast<uint32_t>(count)) {
                    s.m_wordOverflow.fetch_add(static_cast<uint32_t>(count));
                    continue;
                }
                for (int i = 0; i < count; ++i)
                    s.m_wordRing.Push(words[i]);
                continue;
            }
            if (count >= 3 && words[1] == HvcomHvMsg::KEEPALIVE_INFO_KIND) {
                const int index = static_cast<int>(words[2] & 0xFF);
                if (s.m_connectionIndex.load() == -1)
                    SysLog::Write("HvRxHvMsgTask::Act() keepalive.info connection[%i]", index);
                s.m_connectionIndex.store(index);
            }
        }
        if (lastMessage.Elapsed() >= HvcomHvMsg::SILENCE_MS && s.getError() == HvcomService::ERR_NONE) {
            SysLog::Write("ERROR: HvRxHvMsgTask::Act: Error keepalive >= RX_KEEPALIVE_TIME");
            s.setError(HvcomService::ERR_TIMEOUT);
        }
    }
    return 0;
}
