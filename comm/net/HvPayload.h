#pragma once
#include "comm/net/HvServiceFrame.h"

#include <cstdint>
#include <cstring>

// The two payloads a service frame carries. They are the one step in which the services of each
// pair differ on the wire: the MIDI and mainframe meter services move bytes, the HvMsg control and
// meter services move 32-bit words. Each says what a unit is, how many fit in a frame and how a
// unit is written and read.

// System Exclusive bytes, as they are: at most 512 to a frame.
struct HvBytePayload {
    using Unit = uint8_t;
    static constexpr int UNIT_SIZE = 1;
    static constexpr int MAX_UNITS = HvServiceFrame::MAX_PAYLOAD;
    static constexpr int MAX_PAYLOAD = MAX_UNITS * UNIT_SIZE;

    static void Put(uint8_t* out, const Unit* units, int count)
    {
        if (count > 0)
            std::memcpy(out, units, static_cast<size_t>(count));
    }
    static void Get(const uint8_t* in, Unit* units, int count)
    {
        if (count > 0)
            std::memcpy(units, in, static_cast<size_t>(count));
    }
};

// HvMsg words, each big-endian on the wire: at most 399 to a frame.
struct HvWordPayload {
    using Unit = uint32_t;
    static constexpr int UNIT_SIZE = 4;
    static constexpr int MAX_UNITS = HvServiceFrame::MAX_HVMSG_PAYLOAD / UNIT_SIZE;
    static constexpr int MAX_PAYLOAD = MAX_UNITS * UNIT_SIZE;

    static void Put(uint8_t* out, const Unit* units, int count)
    {
        for (int i = 0; i < count; ++i)
            HvServiceFrame::Put32(out + UNIT_SIZE * i, units[i]);
    }
    static void Get(const uint8_t* in, Unit* units, int count)
    {
        for (int i = 0; i < count; ++i)
            units[i] = HvServiceFrame::Get32(in + UNIT_SIZE * i);
    }
};
