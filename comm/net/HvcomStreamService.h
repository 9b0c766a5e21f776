#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvQueuedMessage.h"
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/Event.h"
#include "platform/posix/ITask.h"
#include "platform/posix/Mutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

template <typename Payload>
class HvRxStreamTask;
template <typename Payload>
class HvTxStreamTask;

// A streaming TCP service with a receive and a transmit task. The receive task takes whole frames
// off the socket and hands their units to the derived service's takeMessage, which keeps them in
// its rings; the transmit task sends the queued messages and, after 3000 ms without sending, the
// keepalive. `Payload` is the frame's step: HvBytePayload or HvWordPayload. The device's
// synchronisation task is the other side of every ring and never touches the socket.
template <typename Payload>
class HvcomStreamService : public HvcomService {
public:
    using Unit = typename Payload::Unit;
    using Message = HvQueuedMessage<Payload>;

    static constexpr uint32_t RING_SIZE = 16384;         // units of the receive ring
    static constexpr uint32_t SEND_QUEUE_SIZE = 64;
    static constexpr uint32_t CHUNK_PAUSE_MS = 160;      // keeps the device's input from overrunning
    static constexpr uint32_t KEEPALIVE_MS = 3000;       // idle time before the program's keepalive
    static constexpr uint32_t SILENCE_MS = 5000;         // a device this quiet is lost (error 12)

    // What a service sends and says that is its own: the id of its messages, its keepalive frame
    // and the names its log lines carry.
    struct Kind {
        uint16_t messageId;
        std::span<const uint8_t> keepalive;
        const char* taskKind;          // "Midi" in "Could not start Rx Midi task"
        const char* startCaller;       // the service's startTasks
        const char* receiveCaller;     // the receive task
        const char* silenceCaller;     // the receive task, as its silence line spells it
        bool logReceiveError;          // the receive task adds a line of its own after a socket error
        const char* transmitCaller;    // the transmit task
        const char* sendTag;           // "midi" in "Error send to socket WSA error (midi)"
    };

    ~HvcomStreamService() override;

    bool startTasks() override;
    void stopTasks() override;

    uint32_t getSendOverflow() const { return m_sendOverflow.load(); }

    // Owner's thread: while `ms` > 0 the owner reads the receive rings only on the shared runner's
    // beat of `ms`, and the runner takes the frames on that beat just before it and sends what is
    // queued at once; 0 gives both back to the tasks' own threads.
    void setDrainBeat(uint32_t ms);
    uint32_t getDrainBeat() const { return m_drainBeat.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

    // Owner's thread: the send queue's position after the last message queued so far.
    uint32_t getQueuedTo() const { return m_sendQueue.WritePosition(); }
    // Any thread: whether the transmit task has written every message before queue position `to`
    // to the socket (those dropped with the queue left out); when so, `writtenNs` is the
    // BeatWait::NowNs of its last write, no earlier than the write of the message before `to`.
    bool getWrittenTo(uint32_t to, uint64_t& writtenNs) const
    {
        if (static_cast<int32_t>(m_writtenTo.load(std::memory_order_acquire) - to) < 0)
            return false;
        writtenNs = m_lastWriteNs.load(std::memory_order_relaxed);
        return true;
    }

protected:
    // `kind` outlives the service. The derived destructor stops the tasks: they call takeMessage.
    HvcomStreamService(const DiscoveryReply& reply, uint32_t address, const Kind& kind);

    // One received message's units in host order, `count` > 0. Called on the receive task's thread.
    virtual void takeMessage(uint16_t id, const Unit* units, int count) = 0;

    // Queues `count` units as messages of at most Payload::MAX_UNITS, CHUNK_PAUSE_MS apart (blocks
    // the caller between them). When the queue fills, the rest is dropped and counted; false then.
    bool queueUnits(const Unit* units, int count);

    // The units of a whole received frame in host order, at most Payload::MAX_UNITS of them (a
    // trailing part of a unit is left out); answers their count.
    static int DecodeUnits(const uint8_t* frame, Unit* units);

    Ring<Unit> m_ring{RING_SIZE};                  // receive task -> sync task
    Ring<Message> m_sendQueue{SEND_QUEUE_SIZE};    // sync task -> transmit task
    std::atomic<uint32_t> m_ringOverflow{0};       // of m_ring; cleared as the receive task starts
    std::atomic<uint32_t> m_illegalCount{0};       // cleared as the receive task starts

private:
    friend class HvRxStreamTask<Payload>;
    friend class HvTxStreamTask<Payload>;

    const Kind& m_kind;
    std::unique_ptr<HvRxStreamTask<Payload>> m_rxTask;   // owner's thread
    std::unique_ptr<HvTxStreamTask<Payload>> m_txTask;   // owner's thread
    Event m_sendEvent;                                   // set by the producer after each queued message
    std::atomic<uint32_t> m_drainBeat{0};
    std::atomic<uint32_t> m_sendOverflow{0};
    std::atomic<uint32_t> m_writtenTo{0};     // queue position after the last message written
    std::atomic<uint64_t> m_lastWriteNs{0};   // when it was written, stored before m_writtenTo
};

// On a link task's own thread: hands its passes to the shared runner as
// BeatRunner::SleepWhileRunning does, while the link's control connection `service` (read under
// `mutex`, and may be gone or replaced meanwhile) receives and sends on the same beat.
template <typename Service>
bool SleepOnBeatWithService(ITask& task, BeatRunner::Client& client, uint32_t beatMs, Mutex& mutex,
                            const std::unique_ptr<Service>& service)
{
    {
        Mutex::Key key(mutex);
        if (service)
            service->setDrainBeat(beatMs);
    }
    const bool slept = BeatRunner::Shared().SleepWhileRunning(task, client, beatMs);
    Mutex::Key key(mutex);
    if (service)
        service->setDrainBeat(0);
    return slept;
}

extern template class HvcomStreamService<HvBytePayload>;
extern template class HvcomStreamService<HvWordPayload>;
