#pragma once
#include <cstdint>

// The checks of a meter datagram from a device: an HvServiceFrame in one datagram. Pure
// functions over the received bytes; nothing is read beyond `size`.
class MeterDatagram {
public:
    enum Result { OK, TOO_SHORT, TOO_LONG, TRUNCATED, WRONG_ID };

    static constexpr uint8_t END_OF_BURST = 0xFE;
    static constexpr uint8_t METER_COMMAND = 0x2A;   // System Exclusive command byte of a meter message
    static constexpr uint8_t SYSEX_END = 0xF7;

    // Checks the frame header: at least 4 bytes, the id is `serviceType`, the length at most
    // `maxPayload` and within the datagram. OK gives the payload's length (payload at data + 4).
    static Result Parse(const uint8_t* data, int size, uint16_t serviceType, int maxPayload, int& payloadLength);

    // A System Exclusive meter payload: how many of its bytes go into the byte ring (up to and
    // including the first 0xF7). 0 when it is dropped: empty, or a meter message (byte 6 is 0x2A)
    // of an engine (byte 7 & 31) whose bit is clear in `engineMask`. `truncated` is set when the
    // payload announces a meter message but ends before its engine byte (dropped as well).
    static int SysExKeepLength(const uint8_t* payload, int length, uint16_t engineMask, bool& truncated);

    // The word count of an HvMsg meter payload; -1 when the length is not a whole number of words.
    static int WordCount(int length) { return (length < 0 || length % 4 != 0) ? -1 : length / 4; }
};
