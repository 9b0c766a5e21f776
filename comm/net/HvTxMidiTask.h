#pragma once
#include "comm/net/HvServiceFrame.h"
#include "platform/posix/ITask.h"
#include "platform/posix/TimeStamp.h"

#include <cstdint>

class HvcomMidi;

// Sends the MIDI service's queued messages, and its keepalive after 3000 ms without sending.
class HvTxMidiTask : public ITask {
public:
    // The program's keepalive: id 2, length 1, the byte 0xFE.
    static constexpr uint8_t KEEPALIVE_FRAME[5] = {0x00, 0x02, 0x00, 0x01, 0xFE};

    // Made on the owner's thread as the connection completes; its idle and silence times count from then.
    explicit HvTxMidiTask(HvcomMidi* service) : ITask(PRIORITY_ABOVE_NORMAL), m_service(service) { m_created.Now(); }
    int Act() override;

private:
    HvcomMidi* m_service;   // not owned; outlives the task
    TimeStamp m_created;
    uint8_t m_buffer[HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_PAYLOAD] = {};   // this task's own
};
