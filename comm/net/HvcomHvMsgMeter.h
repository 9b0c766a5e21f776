#pragma once
#include "comm/net/HvcomDatagramService.h"
#include "comm/net/HvRxDatagramTask.h"

#include <cstdint>

// The HvMsg meter service's receive task: datagrams of words into its ring.
using HvRxHvMsgMeterTask = HvRxDatagramTask<HvWordPayload>;

// The meter stream of a newer unit (service type 8): HvMsg words in UDP datagrams. Its owner logs
// it on with the connection index the HvMsg control service learned; the words of every datagram
// go into the word ring.
class HvcomHvMsgMeter : public HvcomDatagramService<HvWordPayload> {
public:
    static constexpr uint32_t WORD_RING_SIZE = RING_SIZE;

    HvcomHvMsgMeter(const DiscoveryReply& reply, uint32_t address);
    ~HvcomHvMsgMeter() override;

    bool servConnect() override;

    // state 0 disconnect, 1 connect; connectionIndex -1 when none is given.
    bool logOn(int state, int connectionIndex);

    bool readWord(uint32_t& out) { return m_ring.Pop(out); }
    // Reader only: forgets every word not read yet.
    void clearRing() { m_ring.Clear(); }
    // Created for the owner; this service never sets it.
    Event& getEvent() { return m_event; }

private:
    void takeDatagram(const uint32_t* words, int count) override;
    void logOff() override { logOn(0, -1); }
};
