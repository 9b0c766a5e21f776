#pragma once
#include "comm/net/HvMsgMessage.h"
#include "comm/net/HvcomService.h"
#include "comm/net/Ring.h"
#include "platform/posix/Event.h"

#include <atomic>
#include <memory>

class HvRxHvMsgTask;
class HvTxHvMsgTask;

// The HvMsg control service of a newer unit (service type 6): messages of big-endian 32-bit
// words, at most 399 to a frame. The receive task keeps every word of every message but the
// keepalives in the word ring and learns the connection index from the device's keepalive.info;
// the transmit task sends the queued messages and the program's keepalive.
class HvcomHvMsg : public HvcomService {
public:
    static constexpr uint32_t WORD_RING_SIZE = 16384;
    static constexpr uint32_t SEND_QUEUE_SIZE = 64;
    static constexpr uint16_t HVMSG_ID = 6;
    static constexpr uint32_t CHUNK_PAUSE_MS = 160;
    static constexpr uint32_t KEEPALIVE_MS = 3000;
    static constexpr uint32_t SILENCE_MS = 5000;
    static constexpr uint32_t KEEPALIVE_KIND = 2;        // {0, 2}
    static constexpr uint32_t KEEPALIVE_INFO_KIND = 3;   // {0, 3, connection index}

    // The program's keepalive {0, 2} exactly as the devices know it: its second word goes out
    // least significant byte first, unlike every other word.
    static constexpr uint8_t KEEPALIVE_FRAME[12] = {0x00, 0x06, 0x00, 0x08, 0x00, 0x00,
                                                    0x00, 0x00, 0x02, 0x00, 0x00, 0x00};

    HvcomHvMsg(const DiscoveryReply& reply, uint32_t address);
    ~HvcomHvMsg() override;

    bool startTasks() override;
    void stopTasks() override;
    bool receiveSignOn() override { return checkConnectActivity(); }

    // The sign-on: one message within 500 ms; a keepalive.info among them gives the connection index.
    bool checkConnectActivity();

    // Queues the words as messages of at most 399 words, 160 ms apart (blocks the caller between
    // them). When the queue fills, the rest is dropped and counted; false then.
    bool sendHvMsg(const uint32_t* words, int count);
    bool readWord(uint32_t& out) { return m_wordRing.Pop(out); }
    // Sync task only: forgets the messages the transmit task has not taken yet.
    void clearSendQueue() { m_sendQueue.DiscardPending(); }

    // The device's index for this connection, -1 until its keepalive.info came.
    int getConnectionIndex() const { return m_connectionIndex.load(); }

    uint32_t getSendOverflow() const { return m_sendOverflow.load(); }
    uint32_t getWordOverflow() const { return m_wordOverflow.load(); }
    uint32_t getIllegalCount() const { return m_illegalCount.load(); }

    // A received message's words in host order: the command and the rest. Answers the word count
    // (payload length / 4).
    static int DecodeWords(const uint8_t* payload, int length, uint32_t* words, int maxWords);

private:
    friend class HvRxHvMsgTask;
    friend class HvTxHvMsgTask;

    std::unique_ptr<HvRxHvMsgTask> m_rxTask;   // owner's thread
    std::unique_ptr<HvTxHvMsgTask> m_txTask;   // owner's thread
    Ring<uint32_t> m_wordRing{WORD_RING_SIZE};           // receive task -> sync task
    Ring<HvMsgMessage> m_sendQueue{SEND_QUEUE_SIZE};     // sync task -> transmit task
    Event m_sendEvent;                                   // set by the producer after each queued message
    std::atomic<int> m_connectionIndex{-1};              // written by the sign-on and the receive task
    std::atomic<uint32_t> m_sendOverflow{0};
    std::atomic<uint32_t> m_wordOverflow{0};
    std::atomic<uint32_t> m_illegalCount{0};
};
