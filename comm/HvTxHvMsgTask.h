#pragma once
#include "comm/HvServiceFrame.h"
#include "platform/posix/ITask.h"

#include <cstdint>

class HvcomHvMsg;

// Sends the HvMsg service's queued messages, and its keepalive after 3000 ms without sending.
class HvTxHvMsgTask : public ITask {
public:
    explicit HvTxHvMsgTask(HvcomHvMsg* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) {}
    int Act() override;

private:
    HvcomHvMsg* m_service;   // not owned; outlives the task
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_HVMSG_PAYLOAD] = {};   // this task's own
};
