/*
 * Tells ordinary messages from the device's keepalive info by their first word, which is 0 for the
 * latter. Ordinary messages go into the ring, while keepalive info only updates m_connectionIndex,
 * which is -1 while unknown.
 */
#include "comm/net/HvcomHvMsg.h"

#include "platform/posix/SysLog.h"

namespace {

constexpr HvcomHvMsg::Kind HVMSG_KIND = {
    .messageId = HvcomHvMsg::HVMSG_ID,
    .keepalive = HvcomHvMsg::KEEPALIVE_FRAME,
    .taskKind = "HvMsg",
    .startCaller = "HvcomHvMsg::startTasks()",
    .receiveCaller = "HvRxHvMsgTask::Act()",
    .silenceCaller = "HvRxHvMsgTask::Act",
    .logReceiveError = true,
    .transmitCaller = "HvTxHvMsgTask::Act()",
    .sendTag = "HvMsg",
};

}  // namespace

HvcomHvMsg::HvcomHvMsg(const DiscoveryReply& reply, uint32_t address) : HvcomStreamService(reply, address, HVMSG_KIND)
{
}

HvcomHvMsg::~HvcomHvMsg()
{
    // Stopped here, while this class's takeMessage can still be called.
    stopTasks();
}

int HvcomHvMsg::KeepaliveInfoIndex(const uint32_t* words, int count)
{
    if (count < 3 || words[0] != 0 || words[1] != KEEPALIVE_INFO_KIND)
        return -1;
    // Only the low byte is the index: a third word of 0x103 gives 3.
    return static_cast<int>(words[2] & 0xFF);
}

// Any message within the time-out proves the connection; the index is a bonus.
bool HvcomHvMsg::checkConnectActivity()
{
    SysLog::Write("HvcomHvMsg::checkConnectActivity");
    if (!getMessage(m_pMsg.get(), SIGN_ON_TIMEOUT_MS))
        return false;
    uint32_t words[HvWordPayload::MAX_UNITS];
    const int index = KeepaliveInfoIndex(words, DecodeUnits(m_pMsg.get(), words));
    if (index >= 0) {
        SysLog::Write("HvcomHvMsg::checkConnectActivity keepalive.info connection[%i]", index);
        m_connectionIndex.store(index);
    }
    return true;
}

void HvcomHvMsg::stopTasks()
{
    HvcomStreamService::stopTasks();
    // Reset last, so a keepalive handled during the stop cannot leave an old index behind.
    m_connectionIndex.store(-1);
}

void HvcomHvMsg::takeMessage(uint16_t, const uint32_t* words, int count)
{
    // Needs `count` of at least 1. The overflow counter counts words, so a lost 6-word message
    // adds 6.
    if (words[0] != 0) {
        // A message goes into the ring whole or not at all, so the reader never sees half of one.
        if (!m_ring.PushAll(words, static_cast<uint32_t>(count)))
            m_ringOverflow.fetch_add(static_cast<uint32_t>(count));
        return;
    }
    const int index = KeepaliveInfoIndex(words, count);
    if (index < 0)
        return;
    // Logged only while the index is unknown, not for every keepalive.
    if (m_connectionIndex.load() == -1)
        SysLog::Write("HvRxHvMsgTask::Act() keepalive.info connection[%i]", index);
    m_connectionIndex.store(index);
}
