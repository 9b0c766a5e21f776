#pragma once
#include "comm/net/HvcomDatagramService.h"
#include "comm/net/HvRxDatagramTask.h"

#include <cstdint>

// The mainframe meter service's receive task: datagrams of System Exclusive bytes into its ring.
using HvRxMeterTask = HvRxDatagramTask<HvBytePayload>;

// The mainframe's meter stream (service type 3): System Exclusive meter messages in UDP
// datagrams, started and stopped with a MeterLogon. The messages of the selected engines go into
// the byte ring, which the mainframe's synchronisation task reads; a datagram starting with 0xFE
// ends a burst and sets the end-of-burst event.
class HvcomMeter : public HvcomDatagramService<HvBytePayload> {
public:
    static constexpr uint32_t BYTE_RING_SIZE = RING_SIZE;

    HvcomMeter(const DiscoveryReply& reply, uint32_t address);
    ~HvcomMeter() override;

    bool servConnect() override;

    bool logOn(uint16_t selection);

    bool readByte(uint8_t& out) { return m_ring.Pop(out); }
    // Set by the receive task, reset by the sync task.
    Event& getBurstEvent() { return m_event; }

private:
    void takeDatagram(const uint8_t* payload, int length) override;
    void logOff() override { logOn(0); }
};
