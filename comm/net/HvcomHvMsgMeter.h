#pragma once
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/Event.h"

#include <atomic>
#include <memory>

class HvRxHvMsgMeterTask;

// The meter stream of a newer unit (service type 8): HvMsg words in UDP datagrams. Its owner logs
// it on with the connection index the HvMsg control service learned; the receive task keeps the
// words of every datagram in the word ring.
class HvcomHvMsgMeter : public HvcomService {
public:
    static constexpr uint32_t WORD_RING_SIZE = 8192;

    HvcomHvMsgMeter(const DiscoveryReply& reply, uint32_t address);
    ~HvcomHvMsgMeter() override;

    bool servConnect() override;
    int checkConnect() override { return m_connected.load() ? 1 : -1; }
    bool startTasks() override;
    void stopTasks() override;

    // state 0 disconnect, 1 connect; connectionIndex -1 when none is given.
    bool logOn(int state, int connectionIndex);
    // The next datagram from the device within `timeoutMs` into `buffer` (1600 bytes).
    bool getMeterMsg(uint8_t* buffer, uint32_t timeoutMs);

    bool readWord(uint32_t& out) { return m_wordRing.Pop(out); }
    // Reader only: forgets every word not read yet.
    void clearRing() { m_wordRing.Clear(); }
    void setEngineMask(uint16_t mask) { m_engineMask.store(mask); }
    uint16_t getEngineMask() const { return m_engineMask.load(); }
    Event& getEvent() { return m_event; }

    uint32_t getRingOverflow() const { return m_ringOverflow.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

private:
    friend class HvRxHvMsgMeterTask;

    std::unique_ptr<HvRxHvMsgMeterTask> m_rxTask;   // owner's thread
    Ring<uint32_t> m_wordRing{WORD_RING_SIZE};      // receive task -> sync task
    Event m_event;                                  // created for the owner; this service never sets it
    std::atomic<uint16_t> m_engineMask{0xFFFF};
    std::atomic<uint32_t> m_ringOverflow{0};
    std::atomic<uint32_t> m_illegalCount{0};
};
