/*
 * Runs a UDP meter stream of 32-bit words: connecting opens the datagram socket and starts
 * reception, and received datagrams land in a ring that the reader empties. The connect step does
 * not log on itself, so the owner calls logOn separately once it has a connection index to give.
 */
#include "comm/net/HvcomHvMsgMeter.h"

#include "comm/net/MeterLogon.h"
#include "platform/posix/SysLog.h"

#include <cstdio>

namespace {

constexpr HvcomHvMsgMeter::Kind HVMSG_METER_KIND = {
    .startCaller = "HvcomHvMsgMeter::startTasks()",
    .meterMsgCaller = "HvcomHvMsgMeter::getMeterMsg()",
    .receiveCaller = "HvRxHvMsgMeterTask::Act()",
};

}  // namespace

HvcomHvMsgMeter::HvcomHvMsgMeter(const DiscoveryReply& reply, uint32_t address)
    : HvcomDatagramService(reply, address, HVMSG_METER_KIND)
{
}

HvcomHvMsgMeter::~HvcomHvMsgMeter()
{
    // Reception delivers through takeDatagram, an override of this class, so it has to end before
    // this part of the object is destroyed.
    stopTasks();
}

bool HvcomHvMsgMeter::servConnect()
{
    SysLog::Write("HvcomHvMsgMeter::servConnect");
    clearError();
    if (!openDatagramSocket("HvcomHvMsgMeter::servConnect()"))
        return false;
    return startReceiving();
}

bool HvcomHvMsgMeter::logOn(int state, int connectionIndex)
{
    char connection[32] = "";
    // A negative index leaves the text empty, so the log line then names no connection.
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

void HvcomHvMsgMeter::takeDatagram(const uint32_t* words, int count)
{
    // A datagram's words go into the ring whole or not at all.
    if (!m_ring.PushAll(words, static_cast<uint32_t>(count)))
        m_ringOverflow.fetch_add(static_cast<uint32_t>(count));
}
