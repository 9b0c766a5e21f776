/*
 * Sorts received MIDI messages into two rings by message id and supplies the constants that set
 * the shared stream service up for MIDI.
 */
#include "comm/net/HvcomMidi.h"

namespace {

constexpr HvcomMidi::Kind MIDI_KIND = {
    .messageId = HvcomMidi::MIDI_ID,
    .keepalive = HvcomMidi::KEEPALIVE_FRAME,
    .taskKind = "Midi",
    .startCaller = "HvcomMidi::startTasks()",
    .receiveCaller = "HvRxMidiTask::Act()",
    .silenceCaller = "HvRxMidiTask::Act()",
    .logReceiveError = false,
    .transmitCaller = "HvTxMidiTask::Act()",
    .sendTag = "midi",
};

}  // namespace

HvcomMidi::HvcomMidi(const DiscoveryReply& reply, uint32_t address) : HvcomStreamService(reply, address, MIDI_KIND)
{
}

HvcomMidi::~HvcomMidi()
{
    stopTasks();
}

void HvcomMidi::takeMessage(uint16_t id, const uint8_t* bytes, int count)
{
    // Only a message that consists of the keepalive byte alone is skipped; 0xFE inside a longer
    // message is stored as data.
    if (count == 1 && bytes[0] == KEEPALIVE_BYTE)
        return;
    Ring<uint8_t>& ring = id == AUX_ID ? m_auxRing : m_ring;
    std::atomic<uint32_t>& overflow = id == AUX_ID ? m_auxOverflow : m_ringOverflow;
    for (int i = 0; i < count; ++i)
        if (!ring.Push(bytes[i]))
            overflow.fetch_add(1);
}
