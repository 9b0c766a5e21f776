#pragma once
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/ITask.h"

class HvcomHvMsgMeter;

// Receives a newer unit's meter datagrams into the HvMsg meter service's word ring.
class HvRxHvMsgMeterTask : public ITask {
public:
    explicit HvRxHvMsgMeterTask(HvcomHvMsgMeter* service) : ITask(PRIORITY_HIGHEST), m_service(service) {}
    int Act() override;

private:
    HvcomHvMsgMeter* m_service;   // not owned; outlives the task
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_HVMSG_PAYLOAD] = {};
};
