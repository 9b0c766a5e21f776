#pragma once
#include "platform/posix/ITask.h"

class HvcomMidi;

// Receives the MIDI service's frames into its byte rings; watches for a silent device.
class HvRxMidiTask : public ITask {
public:
    explicit HvRxMidiTask(HvcomMidi* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) {}
    int Act() override;

private:
    HvcomMidi* m_service;   // not owned; outlives the task
};
