#pragma once
#include "platform/posix/ITask.h"

class HvcomHvMsg;

// Receives the HvMsg service's messages into its word ring; watches for a silent device.
class HvRxHvMsgTask : public ITask {
public:
    explicit HvRxHvMsgTask(HvcomHvMsg* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) {}
    int Act() override;

private:
    HvcomHvMsg* m_service;   // not owned; outlives the task
};
