#include "comm/net/HvcomMidi.h"

#include "comm/net/HvRxMidiTask.h"
#include "comm/net/HvTxMidiTask.h"
#include "platform/posix/SysLog.h"

#include <new>

HvcomMidi::HvcomMidi(const DiscoveryReply& reply, uint32_t address) : HvcomService(reply, address)
{
}

HvcomMidi::~HvcomMidi()
{
    stopTasks();
}

bool HvcomMidi::startTasks()
{
    return startTaskPair(this, m_rxTask, m_txTask, "HvcomMidi::startTasks()", "Midi");
}

void HvcomMidi::stopTasks()
{
    if (m_rxTask)
        m_rxTask->Stop();
    if (m_txTask)
        m_txTask->Stop();
    m_rxTask.reset();
    m_txTask.reset();
}

bool HvcomMidi::sendMidi(const uint8_t* bytes, int count)
{
    if (!bytes || count <= 0)
        return true;
    for (int offset = 0; offset < count; offset += HvMidiMessage::MAX_DATA) {
        if (offset > 0)
            waitTickMs(CHUNK_PAUSE_MS);
        HvMidiMessage* slot = m_sendQueue.BeginPush();
        if (!slot) {
            m_sendOverflow.fetch_add(1);
            return false;
        }
        const int rest = count - offset;
        slot->Set(bytes + offset, rest < HvMidiMessage::MAX_DATA ? rest : HvMidiMessage::MAX_DATA, MIDI_ID);
        m_sendQueue.CommitPush();
        m_sendEvent.Set();
    }
    return true;
}
