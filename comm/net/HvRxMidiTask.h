#pragma once
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

class HvcomMidi;

// Receives the MIDI service's frames into its byte rings; watches for a silent device.
class HvRxMidiTask : public ITask {
public:
    // Made on the owner's thread as the connection completes; its idle and silence times count from then.
    explicit HvRxMidiTask(HvcomMidi* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) { m_created.Now(); }
    int Act() override;

private:
    HvcomMidi* m_service;   // not owned; outlives the task
    TimeStamp m_created;
};
