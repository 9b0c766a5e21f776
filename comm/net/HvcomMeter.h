#pragma once
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/Event.h"

#include <atomic>
#include <memory>

class HvRxMeterTask;

// The mainframe's meter stream (service type 3): System Exclusive meter messages in UDP
// datagrams, started and stopped with a MeterLogon. The receive task keeps the messages of the
// selected engines in the byte ring, which the mainframe's synchronisation task reads; a datagram
// starting with 0xFE ends a burst and sets the end-of-burst event.
class HvcomMeter : public HvcomService {
public:
    static constexpr uint32_t BYTE_RING_SIZE = 8192;

    HvcomMeter(const DiscoveryReply& reply, uint32_t address);
    ~HvcomMeter() override;

    bool servConnect() override;
    int checkConnect() override { return m_connected.load() ? 1 : -1; }
    bool startTasks() override;
    void stopTasks() override;

    bool logOn(uint16_t selection);
    // The next datagram from the device within `timeoutMs` into `buffer` (516 bytes).
    bool getMeterMsg(uint8_t* buffer, uint32_t timeoutMs);

    bool readByte(uint8_t& out) { return m_byteRing.Pop(out); }
    // Bit e set: meter messages of engine e are kept. Set by the synchronisation task.
    void setEngineMask(uint16_t mask) { m_engineMask.store(mask); }
    uint16_t getEngineMask() const { return m_engineMask.load(); }
    Event& getBurstEvent() { return m_burstEvent; }

    uint32_t getRingOverflow() const { return m_ringOverflow.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

private:
    friend class HvRxMeterTask;

    std::unique_ptr<HvRxMeterTask> m_rxTask;        // owner's thread
    Ring<uint8_t> m_byteRing{BYTE_RING_SIZE};       // receive task -> sync task
    Event m_burstEvent;                             // set by the receive task, reset by the sync task
    std::atomic<uint16_t> m_engineMask{0xFFFF};
    std::atomic<uint32_t> m_ringOverflow{0};
    std::atomic<uint32_t> m_illegalCount{0};
};
