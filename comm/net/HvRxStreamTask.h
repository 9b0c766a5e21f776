#pragma once
#include "comm/net/HvPayload.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

template <typename Payload>
class HvcomStreamService;

// Receives a streaming service's frames and hands each message's units to the service; watches for
// a silent device (error 12 after 5000 ms without a message).
template <typename Payload>
class HvRxStreamTask : public ITask {
public:
    // Made on the owner's thread as the connection completes; its silence time counts from then.
    explicit HvRxStreamTask(HvcomStreamService<Payload>* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service)
    {
        m_created.Now();
        KeepOnLinkProcessor();
    }
    int Act() override;

private:
    HvcomStreamService<Payload>* m_service;   // not owned; outlives the task
    TimeStamp m_created;
};

extern template class HvRxStreamTask<HvBytePayload>;
extern template class HvRxStreamTask<HvWordPayload>;
