#pragma once
#include <cstdint>

// A byte-stream port to a unit that speaks System Exclusive: a serial line (ComSerialPort) or a
// USB HID interface (ComHidPort). Every call is made under the owner's port mutex (PortTable);
// a port object itself locks nothing. Reads never wait.
class ComBasePort {
public:
    static constexpr int IDENTITY_REQUEST_LENGTH = 76;
    static constexpr int IDENTITY_REPLY_LENGTH = 142;
    static constexpr int IDENTITY_TEXT_LENGTH = 64;     // name field of request and reply
    static constexpr uint8_t IDENTITY_REQUEST_COMMAND = 0x18;
    static constexpr uint8_t IDENTITY_REPLY_COMMAND = 0x19;

    ComBasePort() = default;
    virtual ~ComBasePort() = default;
    ComBasePort(const ComBasePort&) = delete;
    ComBasePort& operator=(const ComBasePort&) = delete;

    // True when one byte was delivered; false at once when none is there or the port is closed.
    virtual bool ReadByte(uint8_t& byte) = 0;
    // True when the whole buffer was accepted. A length of -1 writes a zero-terminated text
    // without its terminator.
    virtual bool Write(const uint8_t* buffer, int length) = 0;
    // True while the port holds an open device.
    virtual bool IsOpen() const = 0;

    // Writes the 76-byte identity request; answers what the write answered.
    bool SendIdentityRequest();
    // Consumes the bytes that have arrived until a 142-byte identity reply is recognised (true, the
    // reply copied to `buffer`, which holds at least IDENTITY_REPLY_LENGTH bytes) or no byte is left
    // (false). A reply cut in two by the moment of the call is still found by the next call.
    bool ReceiveIdentityReply(uint8_t* buffer);

    // The request as it goes on the wire (76 bytes).
    static void BuildIdentityRequest(uint8_t* out);
    // Whether a collected 142-byte candidate is an identity reply.
    static bool IsIdentityReply(const uint8_t* candidate);
    // Fields of a recognised reply. The texts are copied zero-terminated into `out` of `size` bytes.
    static uint32_t GetReplyDeviceId(const uint8_t* reply);
    static void GetReplyName(const uint8_t* reply, char* out, int size);
    static void GetReplyDescription(const uint8_t* reply, char* out, int size);

protected:
    // Forgets a half-collected reply; the port kinds call it when they open and close.
    void ResetIdentityScan() { m_replyPos = 0; }

private:
    uint8_t m_reply[IDENTITY_REPLY_LENGTH] = {};   // under the owner's port mutex
    int m_replyPos = 0;                            // 0 = waiting for 0xF0; under the port mutex
};
