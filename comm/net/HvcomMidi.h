#pragma once
#include "comm/net/HvMidiMessage.h"
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/Event.h"

#include <atomic>
#include <memory>

class HvRxMidiTask;
class HvTxMidiTask;

// The MIDI service of a frame (service type 2): System Exclusive bytes in frames of id 2 both
// ways, and frames of id 4 from the device kept in a second ring. The receive task fills the byte
// rings, the transmit task empties the send queue; the device's synchronisation task is the
// other side of each ring and never touches the socket.
class HvcomMidi : public HvcomService {
public:
    static constexpr uint32_t BYTE_RING_SIZE = 16384;
    static constexpr uint32_t AUX_RING_SIZE = 1024;
    static constexpr uint32_t SEND_QUEUE_SIZE = 64;
    static constexpr uint16_t MIDI_ID = 2;
    static constexpr uint16_t AUX_ID = 4;
    static constexpr uint8_t KEEPALIVE_BYTE = 0xFE;
    static constexpr uint32_t CHUNK_PAUSE_MS = 160;     // keeps the device's MIDI input from overrunning
    static constexpr uint32_t KEEPALIVE_MS = 3000;      // idle time before the program's keepalive
    static constexpr uint32_t SILENCE_MS = 5000;        // a device this quiet is lost (error 12)

    HvcomMidi(const DiscoveryReply& reply, uint32_t address);
    ~HvcomMidi() override;

    bool startTasks() override;
    void stopTasks() override;

    // Queues `count` bytes as messages of at most 512 bytes, 160 ms apart (blocks the caller
    // between them). When the queue fills, the rest is dropped and counted; false then.
    bool sendMidi(const uint8_t* bytes, int count);
    bool readByte(uint8_t& out) { return m_byteRing.Pop(out); }
    bool readAuxByte(uint8_t& out) { return m_auxRing.Pop(out); }

    uint32_t getSendOverflow() const { return m_sendOverflow.load(); }
    uint32_t getByteOverflow() const { return m_byteOverflow.load(); }
    uint32_t getAuxOverflow() const { return m_auxOverflow.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

private:
    friend class HvRxMidiTask;
    friend class HvTxMidiTask;

    std::unique_ptr<HvRxMidiTask> m_rxTask;   // owner's thread
    std::unique_ptr<HvTxMidiTask> m_txTask;   // owner's thread
    Ring<uint8_t> m_byteRing{BYTE_RING_SIZE};            // receive task -> sync task
    Ring<uint8_t> m_auxRing{AUX_RING_SIZE};              // receive task -> sync task
    Ring<HvMidiMessage> m_sendQueue{SEND_QUEUE_SIZE};    // sync task -> transmit task
    Event m_sendEvent;                                   // set by the producer after each queued message
    std::atomic<uint32_t> m_sendOverflow{0};
    std::atomic<uint32_t> m_byteOverflow{0};
    std::atomic<uint32_t> m_auxOverflow{0};
    std::atomic<uint32_t> m_illegalCount{0};
};
