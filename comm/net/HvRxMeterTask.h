#pragma once
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/ITask.h"

class HvcomMeter;

// Receives the mainframe's meter datagrams into the meter service's byte ring.
class HvRxMeterTask : public ITask {
public:
    explicit HvRxMeterTask(HvcomMeter* service) : ITask(PRIORITY_HIGHEST), m_service(service) {}
    int Act() override;

private:
    HvcomMeter* m_service;   // not owned; outlives the task
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_PAYLOAD] = {};
};
