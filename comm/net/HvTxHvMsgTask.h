#pragma once
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

#include <cstdint>

class HvcomHvMsg;

// Sends the HvMsg service's queued messages, and its keepalive after 3000 ms without sending.
class HvTxHvMsgTask : public ITask {
public:
    // Made on the owner's thread as the connection completes; its idle and silence times count from then.
    explicit HvTxHvMsgTask(HvcomHvMsg* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) { m_created.Now(); }
    int Act() override;

private:
    HvcomHvMsg* m_service;   // not owned; outlives the task
    TimeStamp m_created;
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_HVMSG_PAYLOAD] = {};   // this task's own
};
