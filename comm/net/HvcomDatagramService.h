#pragma once
#include "comm/net/HvPayload.h"
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/Event.h"

#include <atomic>
#include <cstdint>
#include <memory>

template <typename Payload>
class HvRxDatagramTask;

// A meter stream over UDP: one receive task that takes the device's datagrams and hands each
// one's units to the derived service's takeDatagram, which keeps what it wants in the ring. The
// service logs the stream on and off with a MeterLogon. `Payload` is the datagram's step:
// HvBytePayload or HvWordPayload. The device's synchronisation task reads the ring, sets the
// engine mask and waits on the event.
template <typename Payload>
class HvcomDatagramService : public HvcomService {
public:
    using Unit = typename Payload::Unit;

    static constexpr uint32_t RING_SIZE = 8192;   // units

    // The names a service's log lines carry.
    struct Kind {
        const char* startCaller;      // the service's startTasks
        const char* meterMsgCaller;   // the service's getMeterMsg
        const char* receiveCaller;    // the receive task
    };

    ~HvcomDatagramService() override;

    int checkConnect() override { return m_connected.load() ? 1 : -1; }
    bool startTasks() override;
    // Logs the stream off, then stops the receive task.
    void stopTasks() override;

    // The next datagram from the device within `timeoutMs` into `buffer` (4 + Payload::MAX_PAYLOAD bytes).
    bool getMeterMsg(uint8_t* buffer, uint32_t timeoutMs);

    // Bit e set: meter messages of engine e are kept. Set by the synchronisation task.
    void setEngineMask(uint16_t mask) { m_engineMask.store(mask); }
    uint16_t getEngineMask() const { return m_engineMask.load(); }

    // A beat (ms) on which the receive task takes what arrived, on the shared beat runner, instead
    // of waking for each datagram; 0 (the default): at once. Set before the service connects.
    void setDrainBeat(uint32_t ms) { m_drainBeat = ms; }
    uint32_t getDrainBeat() const { return m_drainBeat; }

    uint32_t getRingOverflow() const { return m_ringOverflow.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

protected:
    // `kind` outlives the service. The derived destructor stops the task: it calls takeDatagram.
    HvcomDatagramService(const DiscoveryReply& reply, uint32_t address, const Kind& kind);

    // One datagram's units in host order, `count` > 0. Called on the receive task's thread.
    virtual void takeDatagram(const Unit* units, int count) = 0;
    // Tells the device to stop the stream; called as the receive task stops.
    virtual void logOff() = 0;

    // After the socket is open: marks the service connected and starts the receive task;
    // disconnects again when that fails. Answers whether it is connected.
    bool startReceiving();

    Ring<Unit> m_ring{RING_SIZE};               // receive task -> sync task
    Event m_event;                              // the derived service's to set; reset by the sync task
    std::atomic<uint16_t> m_engineMask{0xFFFF};
    std::atomic<uint32_t> m_ringOverflow{0};    // cleared as the receive task starts
    std::atomic<uint32_t> m_illegalCount{0};    // cleared as the receive task starts

private:
    friend class HvRxDatagramTask<Payload>;

    const Kind& m_kind;
    uint32_t m_drainBeat = 0;   // owner's thread, before the receive task starts
    std::unique_ptr<HvRxDatagramTask<Payload>> m_rxTask;   // owner's thread
};

extern template class HvcomDatagramService<HvBytePayload>;
extern template class HvcomDatagramService<HvWordPayload>;
