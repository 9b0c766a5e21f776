#include "comm/net/HvcomHvMsg.h"

#include "comm/net/HvRxHvMsgTask.h"
#include "comm/net/HvTxHvMsgTask.h"
#include "platform/posix/SysLog.h"

#include <new>

HvcomHvMsg::HvcomHvMsg(const DiscoveryReply& reply, uint32_t address)
    : HvcomService(reply, address, HvServiceFrame::MAX_HVMSG_PAYLOAD)
{
}

HvcomHvMsg::~HvcomHvMsg()
{
    stopTasks();
}

int HvcomHvMsg::DecodeWords(const uint8_t* payload, int length, uint32_t* words, int maxWords)
{
    int count = length / 4;
    if (count > maxWords)
        count = maxWords;
    if (count < 0)
        count = 0;
    for (int i = 0; i < count; ++i)
        words[i] = HvServiceFrame::Get32(payload + 4 * i);
    return count;
}

bool HvcomHvMsg::checkConnectActivity()
{
    SysLog::Write("HvcomHvMsg::checkConnectActivity");
    if (!getMessage(m_pMsg.get(), SIGN_ON_TIMEOUT_MS))
        return false;
    uint32_t words[3];
    const int count = DecodeWords(m_pMsg.get() + HvServiceFrame::HEADER_SIZE, HvServiceFrame::Get16(m_pMsg.get() + 2),
                                  words, 3);
    if (count >= 3 && words[0] == 0 && words[1] == KEEPALIVE_INFO_KIND) {
        const int index = static_cast<int>(words[2] & 0xFF);
        SysLog::Write("HvcomHvMsg::checkConnectActivity keepalive.info connection[%i]", index);
        m_connectionIndex.store(index);
    }
    return true;
}

bool HvcomHvMsg::startTasks()
{
    return startTaskPair(this, m_rxTask, m_txTask, "HvcomHvMsg::startTasks()", "HvMsg");
}

void HvcomHvMsg::stopTasks()
{
    if (m_rxTask)
        m_rxTask->Stop();
    if (m_txTask)
        m_txTask->Stop();
    m_rxTask.reset();
    m_txTask.reset();
    m_connectionIndex.store(-1);
}

bool HvcomHvMsg::sendHvMsg(const uint32_t* words, int count)
{
    if (!words || count <= 0)
        return true;
    for (int offset = 0; offset < count; offset += HvMsgMessage::MAX_WORDS) {
        if (offset > 0)
            waitTickMs(CHUNK_PAUSE_MS);
        HvMsgMessage* slot = m_sendQueue.BeginPush();
        if (!slot) {
            m_sendOverflow.fetch_add(1);
            return false;
        }
        const int rest = count - offset;
        slot->Set(words + offset, rest < HvMsgMessage::MAX_WORDS ? rest : HvMsgMessage::MAX_WORDS, HVMSG_ID);
        m_sendQueue.CommitPush();
        m_sendEvent.Set();
    }
    return true;
}
