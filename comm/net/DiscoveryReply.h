#pragma once
#include <cstddef>
#include <cstdint>

// One discovery reply: a datagram of exactly 156 bytes (big-endian words) naming one service.
//   0 u32 magic   4 u32 device id   8 u16 port   10 u16 unused   12 u32 flags   16 u32 service type
//  20 64 device name   84 64 description   148 u32 word 1   152 u32 word 2
class DiscoveryReply {
public:
    static constexpr int SIZE = 156;
    static constexpr uint32_t MAGIC = 0x12345678;
    static constexpr int TEXT_SIZE = 64;

    uint32_t deviceId = 0;
    uint16_t port = 0;
    uint32_t flags = 0;
    uint32_t serviceType = 0;
    char name[TEXT_SIZE] = {};          // always zero-terminated
    char description[TEXT_SIZE] = {};   // always zero-terminated
    uint32_t word1 = 0;
    uint32_t word2 = 0;

    // False, leaving `out` untouched, unless `data` is exactly SIZE bytes with the magic.
    static bool Parse(const uint8_t* data, size_t size, DiscoveryReply& out);
    // Writes exactly SIZE bytes (tests and simulators of our own).
    void Serialize(uint8_t* out) const;
};
