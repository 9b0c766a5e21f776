/*
 * Runs the pair of stream tasks and feeds the transmit side. startTasks brings up the receive
 * task, then the transmit task, and keeps either both or none. queueUnits, on the producer's
 * thread, cuts a run of units into messages, writes each straight into a slot of m_sendQueue and
 * sets m_sendEvent. DecodeUnits does the reverse for one received frame.
 */
#include "comm/net/HvcomStreamService.h"

#include "comm/net/HvRxStreamTask.h"
#include "comm/net/HvTxStreamTask.h"
#include "platform/posix/BeatRunner.h"

template <typename Payload>
HvcomStreamService<Payload>::HvcomStreamService(const DiscoveryReply& reply, uint32_t address, const Kind& kind)
    : HvcomService(reply, address, Payload::MAX_PAYLOAD), m_kind(kind)
{
}

template <typename Payload>
HvcomStreamService<Payload>::~HvcomStreamService() = default;

template <typename Payload>
bool HvcomStreamService<Payload>::startTasks()
{
    if (m_rxTask || m_txTask)
        return tasksAlreadyStarted(m_kind.startCaller, m_kind.taskKind);
    if (!startTask(this, m_rxTask, m_kind.startCaller, "Rx", m_kind.taskKind))
        return false;
    if (startTask(this, m_txTask, m_kind.startCaller, "Tx", m_kind.taskKind))
        return true;
    // The receive task already runs here; left behind, it would make the next startTasks answer
    // that the tasks are already started.
    stopTasks();
    return false;
}

template <typename Payload>
void HvcomStreamService<Payload>::stopTasks()
{
    if (m_rxTask)
        m_rxTask->Stop();
    if (m_txTask)
        m_txTask->Stop();
    m_rxTask.reset();
    m_txTask.reset();
}

template <typename Payload>
void HvcomStreamService<Payload>::setDrainBeat(uint32_t ms)
{
    // The exchange stores the new beat before either task is told of it, and an unchanged beat
    // disturbs neither.
    if (m_drainBeat.exchange(ms) == ms)
        return;
    if (m_rxTask)
        m_rxTask->Wake();
    if (m_txTask)
        m_txTask->BeatChanged();
}

template <typename Payload>
bool HvcomStreamService<Payload>::queueUnits(const Unit* units, int count)
{
    if (!units || count <= 0)
        return true;
    // With MAX_UNITS at 100, for example, 250 units go out as 100, 100 and 50, with a pause before
    // the second and the third.
    for (int offset = 0; offset < count; offset += Payload::MAX_UNITS) {
        if (offset > 0) {
            // A producer on the shared runner holds up the runner's sending: the chunk before the
            // pause goes now, so that the pause keeps the chunks apart on the wire.
            if (m_txTask && BeatRunner::ActingFor() != 0)
                m_txTask->SendPending();
            waitTickMs(CHUNK_PAUSE_MS);
        }
        Message* slot = m_sendQueue.BeginPush();
        // Messages committed earlier in this call stay queued; the counter rises by one for the
        // whole call, however many units are dropped.
        if (!slot) {
            m_sendOverflow.fetch_add(1);
            return false;
        }
        const int rest = count - offset;
        slot->Set(units + offset, rest < Payload::MAX_UNITS ? rest : Payload::MAX_UNITS, m_kind.messageId);
        // The commit comes before the event, so that a task woken by it finds the message in the
        // queue.
        m_sendQueue.CommitPush();
        m_sendEvent.Set();
    }
    return true;
}

template <typename Payload>
int HvcomStreamService<Payload>::DecodeUnits(const uint8_t* frame, Unit* units)
{
    // The length field counts bytes. The cap keeps a long frame from writing past the caller's
    // array of MAX_UNITS.
    int count = HvServiceFrame::Get16(frame + 2) / Payload::UNIT_SIZE;
    if (count > Payload::MAX_UNITS)
        count = Payload::MAX_UNITS;
    Payload::Get(frame + HvServiceFrame::HEADER_SIZE, units, count);
    return count;
}

template class HvcomStreamService<HvBytePayload>;
template class HvcomStreamService<HvWordPayload>;
