#pragma once
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

class HvcomHvMsg;

// Receives the HvMsg service's messages into its word ring; watches for a silent device.
class HvRxHvMsgTask : public ITask {
public:
    // Made on the owner's thread as the connection completes; its idle and silence times count from then.
    explicit HvRxHvMsgTask(HvcomHvMsg* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) { m_created.Now(); }
    int Act() override;

private:
    HvcomHvMsg* m_service;   // not owned; outlives the task
    TimeStamp m_created;
};
