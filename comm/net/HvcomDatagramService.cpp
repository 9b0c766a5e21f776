/*
 * Runs the receiving side of a meter stream. startReceiving expects an open socket, marks the
 * service connected and starts one receive task; stopTasks logs the stream off and ends that task.
 * m_rxTask doubles as the running flag, so a second startTasks makes no second task.
 */
#include "comm/net/HvcomDatagramService.h"

#include "comm/net/HvRxDatagramTask.h"

template <typename Payload>
HvcomDatagramService<Payload>::HvcomDatagramService(const DiscoveryReply& reply, uint32_t address, const Kind& kind)
    : HvcomService(reply, address, Payload::MAX_PAYLOAD), m_kind(kind)
{
}

// Defined here, where HvRxDatagramTask is a complete type, because destroying m_rxTask needs its
// full definition.
template <typename Payload>
HvcomDatagramService<Payload>::~HvcomDatagramService() = default;

template <typename Payload>
bool HvcomDatagramService<Payload>::startReceiving()
{
    m_connected.store(true);
    if (!startTasks())
        servDisconnect();
    if (m_connected.load())
        clearError();
    return m_connected.load();
}

template <typename Payload>
bool HvcomDatagramService<Payload>::getMeterMsg(uint8_t* buffer, uint32_t timeoutMs)
{
    return receiveDatagramWithin(buffer, HvServiceFrame::HEADER_SIZE + Payload::MAX_PAYLOAD, timeoutMs,
                                 m_kind.meterMsgCaller);
}

template <typename Payload>
bool HvcomDatagramService<Payload>::startTasks()
{
    if (m_rxTask)
        return tasksAlreadyStarted(m_kind.startCaller, "Meter");
    return startTask(this, m_rxTask, m_kind.startCaller, "Rx", "Meter");
}

template <typename Payload>
void HvcomDatagramService<Payload>::stopTasks()
{
    // Without a task no log-off is sent, so a repeated call does nothing.
    if (!m_rxTask)
        return;
    logOff();
    m_rxTask->Stop();
    m_rxTask.reset();
}

template class HvcomDatagramService<HvBytePayload>;
template class HvcomDatagramService<HvWordPayload>;
