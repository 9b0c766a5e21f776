#pragma once
#include "comm/net/HvcomStreamService.h"
#include "comm/net/HvMidiMessage.h"
#include "comm/net/HvRxStreamTask.h"
#include "comm/net/HvTxStreamTask.h"
#include "comm/net/Ring.h"

#include <atomic>
#include <cstdint>

// The MIDI service's tasks: frames of bytes into its rings, and its queue and keepalive out.
using HvRxMidiTask = HvRxStreamTask<HvBytePayload>;
using HvTxMidiTask = HvTxStreamTask<HvBytePayload>;

// The MIDI service of a frame (service type 2): System Exclusive bytes in frames of id 2 both
// ways, and frames of id 4 from the device kept in a second ring.
class HvcomMidi : public HvcomStreamService<HvBytePayload> {
public:
    static constexpr uint32_t BYTE_RING_SIZE = RING_SIZE;
    static constexpr uint32_t AUX_RING_SIZE = 1024;
    static constexpr uint16_t MIDI_ID = 2;
    static constexpr uint16_t AUX_ID = 4;
    static constexpr uint8_t KEEPALIVE_BYTE = 0xFE;
    // The program's keepalive: id 2, length 1, the byte 0xFE.
    static constexpr uint8_t KEEPALIVE_FRAME[5] = {0x00, 0x02, 0x00, 0x01, KEEPALIVE_BYTE};

    HvcomMidi(const DiscoveryReply& reply, uint32_t address);
    ~HvcomMidi() override;

    // Queues `count` bytes as messages of at most 512 bytes, 160 ms apart (blocks the caller
    // between them). When the queue fills, the rest is dropped and counted; false then.
    bool sendMidi(const uint8_t* bytes, int count) { return queueUnits(bytes, count); }
    bool readByte(uint8_t& out) { return m_ring.Pop(out); }
    bool readAuxByte(uint8_t& out) { return m_auxRing.Pop(out); }

    uint32_t getByteOverflow() const { return m_ringOverflow.load(); }
    uint32_t getAuxOverflow() const { return m_auxOverflow.load(); }

private:
    void takeMessage(uint16_t id, const uint8_t* bytes, int count) override;

    Ring<uint8_t> m_auxRing{AUX_RING_SIZE};   // receive task -> sync task
    std::atomic<uint32_t> m_auxOverflow{0};
};
