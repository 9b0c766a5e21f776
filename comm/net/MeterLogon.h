#pragma once
#include <cstdint>

// The datagram that starts and stops a meter stream: the discovery inquiry's 76-byte layout with
// the name "METER PORT", id 0 and the selection or state word at offset 72.
class MeterLogon {
public:
    static constexpr int SIZE = 76;

    static void Build(uint16_t value, uint8_t* out);
    // The HvMsg meter stream's word: the state (0 disconnect, 1 connect), and with a connection
    // index c (not -1) also (c OR 0x80) in the upper byte.
    static uint16_t HvMsgValue(int state, int connectionIndex);
};
