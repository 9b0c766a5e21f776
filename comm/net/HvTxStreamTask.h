#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

#include <cstdint>

template <typename Payload>
class HvcomStreamService;

// Sends a streaming service's queued messages, and its keepalive after 3000 ms without sending.
template <typename Payload>
class HvTxStreamTask : public ITask {
public:
    // Made on the owner's thread as the connection completes; its idle time counts from then.
    explicit HvTxStreamTask(HvcomStreamService<Payload>* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service)
    {
        m_created.Now();
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    HvcomStreamService<Payload>* m_service;   // not owned; outlives the task
    TimeStamp m_created;
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + Payload::MAX_PAYLOAD] = {};   // this task's own
};

extern template class HvTxStreamTask<HvBytePayload>;
extern template class HvTxStreamTask<HvWordPayload>;
