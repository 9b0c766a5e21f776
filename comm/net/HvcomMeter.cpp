/*
 * Receives meter bytes over UDP and treats each datagram either as an end-of-burst signal or as
 * data for the byte ring. Connecting goes through socket, log-on and reception in that order, and
 * a failed step ends the attempt.
 */
#include "comm/net/HvcomMeter.h"

#include "comm/net/MeterDatagram.h"
#include "platform/posix/SysLog.h"

namespace {

constexpr HvcomMeter::Kind METER_KIND = {
    .startCaller = "HvcomMeter::startTasks()",
    .meterMsgCaller = "HvcomMeter::getMeterMsg()",
    .receiveCaller = "HvRxMeterTask::Act()",
};

}  // namespace

HvcomMeter::HvcomMeter(const DiscoveryReply& reply, uint32_t address) : HvcomDatagramService(reply, address, METER_KIND)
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
    return startReceiving();
}

bool HvcomMeter::logOn(uint16_t selection)
{
    return sendLogon(selection, "HvcomMeter::logOn()");
}

void HvcomMeter::takeDatagram(const uint8_t* payload, int length)
{
    if (payload[0] == MeterDatagram::END_OF_BURST) {
        m_event.Set();
        return;
    }
    bool truncated = false;
    const int keep = MeterDatagram::SysExKeepLength(payload, length, m_engineMask.load(), truncated);
    // A message flagged truncated is dropped whole and counted once, whatever its length.
    if (truncated) {
        SysLog::Write("ERROR: HvRxMeterTask::Act(): meter message of %i bytes without its engine", length);
        m_illegalCount.fetch_add(1);
        return;
    }
    // Bytes go in singly, so a full ring can hold the start of a message without its tail.
    for (int i = 0; i < keep; ++i)
        if (!m_ring.Push(payload[i]))
            m_ringOverflow.fetch_add(1);
}
