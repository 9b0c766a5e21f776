#pragma once
#include <cstddef>
#include <cstdint>

// The frame of every message on a service connection and of every meter datagram:
//   0  u16 message id (big-endian): the service type of the connection
//   2  u16 payload length n (big-endian)
//   4  n bytes of payload
class HvServiceFrame {
public:
    static constexpr int HEADER_SIZE = 4;
    static constexpr int MAX_PAYLOAD = 512;        // MIDI, disk, meter and upload services
    static constexpr int MAX_HVMSG_PAYLOAD = 1596; // HvMsg services: 399 words

    static uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
    static uint32_t Get32(const uint8_t* p)
    {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }
    static void Put16(uint8_t* p, uint16_t v)
    {
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v);
    }
    static void Put32(uint8_t* p, uint32_t v)
    {
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    }

    static void WriteHeader(uint8_t* frame, uint16_t id, uint16_t length)
    {
        Put16(frame, id);
        Put16(frame + 2, length);
    }

    // Reassembles frames from a byte stream that arrives in pieces of any size. It asks only for
    // the bytes that the current frame still lacks, so it never reads into the next frame, and it
    // never stores more than its buffer holds. A header whose length exceeds the maximum payload
    // is reported and dropped, and the bytes after it are read as the next header: the length of
    // a broken header is not trusted to say how much to skip.
    class Assembler {
    public:
        enum Result { NEED_MORE, FRAME, TOO_LONG };

        // `buffer` holds HEADER_SIZE + maxPayload bytes and stays the caller's.
        Assembler(uint8_t* buffer, int maxPayload) : m_buffer(buffer), m_maxPayload(maxPayload) {}

        // How many bytes the current frame still needs; never 0.
        int Wanted() const;
        // Takes up to `length` bytes from `data`; `used` tells how many it took (at most Wanted()).
        // FRAME: a whole frame lies in the buffer (Id, Length, Payload) until the next Feed.
        Result Feed(const uint8_t* data, int length, int& used);
        // Forgets a partly received frame (after the connection changed).
        void Reset();

        uint16_t Id() const { return Get16(m_buffer); }
        uint16_t Length() const { return Get16(m_buffer + 2); }
        const uint8_t* Frame() const { return m_buffer; }
        const uint8_t* Payload() const { return m_buffer + HEADER_SIZE; }
        bool IsIdle() const { return m_have == 0; }

    private:
        uint8_t* m_buffer;
        int m_maxPayload;
        int m_have = 0;   // bytes of the current frame in m_buffer
    };
};
