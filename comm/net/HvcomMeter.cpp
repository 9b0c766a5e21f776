#include "comm/net/HvcomMeter.h"

#include "comm/net/HvRxMeterTask.h"
#include "platform/posix/SysLog.h"

#include <new>

HvcomMeter::HvcomMeter(const DiscoveryReply& reply, uint32_t address) : HvcomService(reply, address)
{
}

HvcomMeter::~HvcomMeter()
{
    stopTasks();
}

bool HvcomMeter::servConnect()
{
    clearError();
    if (!openDatagramSocket("HvcomMeter::servConnect()"))
        return false;
    if (!logOn(1))
        return false;
    m_connected.store(true);
    if (!startTasks())
        servDisconnect();
    if (m_connected.load())
        clearError();
    return m_connected.load();
}

bool HvcomMeter::logOn(uint16_t selection)
{
    return sendLogon(selection, "HvcomMeter::logOn()");
}

bool HvcomMeter::getMeterMsg(uint8_t* buffer, uint32_t timeoutMs)
{
    return receiveDatagramWithin(buffer, HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_PAYLOAD, timeoutMs,
                                 "HvcomMeter::getMeterMsg()");
}

bool HvcomMeter::startTasks()
{
    if (m_rxTask) {
        SysLog::Write("ERROR: HvcomMeter::startTasks(): Meter tasks already started");
        setError(ERR_THREADS);
        return false;
    }
    m_rxTask.reset(new (std::nothrow) HvRxMeterTask(this));
    if (!m_rxTask) {
        SysLog::Write("ERROR: HvcomMeter::startTasks(): Could not allocate memory to Rx Meter task");
        setError(ERR_NO_MEMORY);
        return false;
    }
    if (!m_rxTask->Start()) {
        SysLog::Write("ERROR: HvcomMeter::startTasks(): Could not start Rx Meter task");
        setError(ERR_THREADS);
        m_rxTask.reset();
        return false;
    }
    return true;
}

void HvcomMeter::stopTasks()
{
    if (!m_rxTask)
        return;
    logOn(0);
    m_rxTask->Stop();
    m_rxTask.reset();
}
