#pragma once
#include "comm/net/HvcomStreamService.h"
#include "comm/net/HvMsgMessage.h"
#include "comm/net/HvRxStreamTask.h"
#include "comm/net/HvTxStreamTask.h"

#include <atomic>
#include <cstdint>

// The HvMsg service's tasks: messages of words into its ring, and its queue and keepalive out.
using HvRxHvMsgTask = HvRxStreamTask<HvWordPayload>;
using HvTxHvMsgTask = HvTxStreamTask<HvWordPayload>;

// The HvMsg control service of a newer unit (service type 6): messages of big-endian 32-bit
// words, at most 399 to a frame. Every word of every message but the keepalives goes into the
// word ring; the device's keepalive.info gives the connection index.
class HvcomHvMsg : public HvcomStreamService<HvWordPayload> {
public:
    static constexpr uint32_t WORD_RING_SIZE = RING_SIZE;
    static constexpr uint16_t HVMSG_ID = 6;
    static constexpr uint32_t KEEPALIVE_KIND = 2;        // {0, 2}
    static constexpr uint32_t KEEPALIVE_INFO_KIND = 3;   // {0, 3, connection index}

    // The program's keepalive {0, 2} exactly as the devices know it: its second word goes out
    // least significant byte first, unlike every other word.
    static constexpr uint8_t KEEPALIVE_FRAME[12] = {0x00, 0x06, 0x00, 0x08, 0x00, 0x00,
                                                    0x00, 0x00, 0x02, 0x00, 0x00, 0x00};

    HvcomHvMsg(const DiscoveryReply& reply, uint32_t address);
    ~HvcomHvMsg() override;

    void stopTasks() override;
    bool receiveSignOn() override { return checkConnectActivity(); }

    // The sign-on: one message within 500 ms; a keepalive.info among them gives the connection index.
    bool checkConnectActivity();

    // Queues the words as messages of at most 399 words, 160 ms apart (blocks the caller between
    // them). When the queue fills, the rest is dropped and counted; false then.
    bool sendHvMsg(const uint32_t* words, int count) { return queueUnits(words, count); }
    bool readWord(uint32_t& out) { return m_ring.Pop(out); }
    // Sync task only: forgets the messages the transmit task has not taken yet.
    void clearSendQueue() { m_sendQueue.DiscardPending(); }

    // The device's index for this connection, -1 until its keepalive.info came.
    int getConnectionIndex() const { return m_connectionIndex.load(); }

    uint32_t getWordOverflow() const { return m_ringOverflow.load(); }

private:
    void takeMessage(uint16_t id, const uint32_t* words, int count) override;
    // The connection index a keepalive.info {0, 3, c} carries (c & 0xFF); -1 for any other message.
    static int KeepaliveInfoIndex(const uint32_t* words, int count);

    std::atomic<int> m_connectionIndex{-1};   // written by the sign-on and the receive task
};
