#include "comm/net/HvcomHvMsgMeter.h"

#include "comm/net/HvRxHvMsgMeterTask.h"
#include "comm/net/MeterLogon.h"
#include "platform/posix/SysLog.h"

#include <cstdio>
#include <new>

HvcomHvMsgMeter::HvcomHvMsgMeter(const DiscoveryReply& reply, uint32_t address)
    : HvcomService(reply, address, HvServiceFrame::MAX_HVMSG_PAYLOAD)
{
}

HvcomHvMsgMeter::~HvcomHvMsgMeter()
{
    stopTasks();
}

bool HvcomHvMsgMeter::servConnect()
{
    SysLog::Write("HvcomHvMsgMeter::servConnect");
    clearError();
    if (!openDatagramSocket("HvcomHvMsgMeter::servConnect()"))
        return false;
    m_connected.store(true);
    if (!startTasks())
        servDisconnect();
    if (m_connected.load())
        clearError();
    return m_connected.load();
}

bool HvcomHvMsgMeter::logOn(int state, int connectionIndex)
{
    char connection[32] = "";
    if (connectionIndex >= 0)
        std::snprintf(connection, sizeof connection, " connection[%i]", connectionIndex);
    if (state == 1)
        SysLog::Write("HvcomHvMsgMeter::logOn() connect%s", connection);
    else if (state == 0)
        SysLog::Write("HvcomHvMsgMeter::logOn() disconnect%s", connection);
    else
        SysLog::Write("HvcomHvMsgMeter::logOn() state not supported%s", connection);
    return sendLogon(MeterLogon::HvMsgValue(state, connectionIndex), "HvcomHvMsgMeter::logOn()");
}

bool HvcomHvMsgMeter::getMeterMsg(uint8_t* buffer, uint32_t timeoutMs)
{
    return receiveDatagramWithin(buffer, HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_HVMSG_PAYLOAD, timeoutMs,
                                 "HvcomHvMsgMeter::getMeterMsg()");
}

bool HvcomHvMsgMeter::startTasks()
{
    if (m_rxTask) {
        SysLog::Write("ERROR: HvcomHvMsgMeter::startTasks(): Meter tasks already started");
        setError(ERR_THREADS);
        return false;
    }
    m_rxTask.reset(new (std::nothrow) HvRxHvMsgMeterTask(this));
    if (!m_rxTask) {
        SysLog::Write("ERROR: HvcomHvMsgMeter::startTasks(): Could not allocate memory to Rx Meter task");
        setError(ERR_NO_MEMORY);
        return false;
    }
    if (!m_rxTask->Start()) {
        SysLog::Write("ERROR: HvcomHvMsgMeter::startTasks(): Could not start Rx Meter task");
        setError(ERR_THREADS);
        m_rxTask.reset();
        return false;
    }
    return true;
}

void HvcomHvMsgMeter::stopTasks()
{
    if (!m_rxTask)
        return;
    logOn(0, -1);
    m_rxTask->Stop();
    m_rxTask.reset();
}
