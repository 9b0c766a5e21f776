/*
 * Runs the MIDI service's receive and transmit tasks and queues outgoing bytes for sending.
 * startTasks creates the receive task first, then the transmit task, and a failure at the second
 * also takes down the first. sendMidi cuts a run of bytes into queue messages and sets m_sendEvent
 * after each one.
 */
#include "comm/HvcomMidi.h"

#include "comm/HvRxMidiTask.h"
#include "comm/HvTxMidiTask.h"
#include "platform/posix/SysLog.h"

#include <new>

HvcomMidi::HvcomMidi(const DiscoveryReply& reply, uint32_t address) : HvcomService(reply, address)
{
}

HvcomMidi::~HvcomMidi()
{
    // Both tasks were given a pointer to this object, so they must end while its members still
    // exist.
    stopTasks();
}

bool HvcomMidi::startTasks()
{
    if (m_rxTask || m_txTask) {
        SysLog::Write("ERROR: HvcomMidi::startTasks(): Midi tasks already started");
        setError(ERR_THREADS);
        return false;
    }
    m_rxTask.reset(new (std::nothrow) HvRxMidiTask(this));
    if (!m_rxTask) {
        SysLog::Write("ERROR: HvcomMidi::startTasks(): Could not allocate memory to Rx Midi task");
        setError(ERR_NO_MEMORY);
        return false;
    }
    if (!m_rxTask->Start()) {
        SysLog::Write("ERROR: HvcomMidi::startTasks(): Could not start Rx Midi task");
        setError(ERR_THREADS);
        m_rxTask.reset();
        return false;
    }
    m_txTask.reset(new (std::nothrow) HvTxMidiTask(this));
    if (!m_txTask) {
        SysLog::Write("ERROR: HvcomMidi::startTasks(): Could not allocate memory to Tx Midi task");
        setError(ERR_NO_MEMORY);
        stopTasks();
        return false;
    }
    if (!m_txTask->Start()) {
        SysLog::Write("ERROR: HvcomMidi::startTasks(): Could not start Tx Midi task");
        setError(ERR_THREADS);
        stopTasks();
        return false;
    }
    return true;
}

void HvcomMidi::stopTasks()
{
    // Both get Stop before either is destroyed. A null pointer is skipped, so this also cleans up
    // after a half-finished start.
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
    // 1200 bytes are queued as 512, 512 and 176, with a pause before the second and the third.
    for (int offset = 0; offset < count; offset += HvMidiMessage::MAX_DATA) {
        if (offset > 0)
            waitTickMs(CHUNK_PAUSE_MS);
        HvMidiMessage* slot = m_sendQueue.BeginPush();
        if (!slot) {
            m_sendOverflow.fetch_add(1);
            // Pieces committed earlier stay queued, so false can mean that only the front part was
            // accepted.
            return false;
        }
        const int rest = count - offset;
        slot->Set(bytes + offset, rest < HvMidiMessage::MAX_DATA ? rest : HvMidiMessage::MAX_DATA, MIDI_ID);
        m_sendQueue.CommitPush();
        m_sendEvent.Set();
    }
    return true;
}
