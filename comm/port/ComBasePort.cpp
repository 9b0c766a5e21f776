/*
 * Builds the identity request and picks the identity reply out of a byte stream that may hold
 * other traffic. SendIdentityRequest restarts the search; ReceiveIdentityReply can then be called
 * repeatedly, as it keeps a partial candidate in m_reply between calls. Once a candidate passes
 * IsIdentityReply, the static getters read its fields at fixed offsets from the caller's copy.
 */
#include "comm/port/ComBasePort.h"

#include <cstring>

namespace {

constexpr uint8_t SYSEX_START = 0xF0;
constexpr uint8_t SYSEX_END = 0xF7;
constexpr uint8_t MANUFACTURER_ID[3] = {0x00, 0x3C, 0x21};
constexpr uint8_t UNIT_ALL = 0x7F;
constexpr uint8_t MODEL_IDENTITY = 0x50;
constexpr char PROGRAM_NAME[] = "Hv Helm";

constexpr int REPLY_ID_OFFSET = 7;
constexpr int REPLY_NAME_OFFSET = 11;
constexpr int REPLY_DESCRIPTION_OFFSET = 75;
constexpr int REPLY_DESCRIPTION_LENGTH = 66;

// Copies a field of at most `fieldLength` bytes up to its first zero; always terminates `out`.
void CopyText(const uint8_t* field, int fieldLength, char* out, int size)
{
    if (!out || size <= 0)
        return;
    int n = 0;
    while (n < fieldLength && n < size - 1 && field[n] != 0) {
        out[n] = static_cast<char>(field[n]);
        ++n;
    }
    out[n] = 0;
}

}  // namespace

void ComBasePort::BuildIdentityRequest(uint8_t* out)
{
    std::memset(out, 0, IDENTITY_REQUEST_LENGTH);
    out[0] = SYSEX_START;
    std::memcpy(out + 1, MANUFACTURER_ID, sizeof MANUFACTURER_ID);
    out[4] = UNIT_ALL;
    out[5] = MODEL_IDENTITY;
    out[6] = IDENTITY_REQUEST_COMMAND;
    // The name goes in without its terminator. The zero fill pads the rest of its 64-byte field,
    // bytes 11 to 74, and the end byte follows at 75.
    std::memcpy(out + 11, PROGRAM_NAME, sizeof PROGRAM_NAME - 1);
    out[IDENTITY_REQUEST_LENGTH - 1] = SYSEX_END;
}

bool ComBasePort::IsIdentityReply(const uint8_t* candidate)
{
    return candidate[0] == SYSEX_START && std::memcmp(candidate + 1, MANUFACTURER_ID, 3) == 0 &&
           candidate[6] == IDENTITY_REPLY_COMMAND && candidate[IDENTITY_REPLY_LENGTH - 1] == SYSEX_END;
}

uint32_t ComBasePort::GetReplyDeviceId(const uint8_t* reply)
{
    const uint8_t* b = reply + REPLY_ID_OFFSET;
    // Four 7-bit bytes, most significant first, make a 28-bit id: 01 02 03 04 gives 2097152 +
    // 32768 + 384 + 4 = 2130308.
    return (uint32_t(b[0] & 0x7F) << 21) | (uint32_t(b[1] & 0x7F) << 14) | (uint32_t(b[2] & 0x7F) << 7) |
           uint32_t(b[3] & 0x7F);
}

void ComBasePort::GetReplyName(const uint8_t* reply, char* out, int size)
{
    CopyText(reply + REPLY_NAME_OFFSET, IDENTITY_TEXT_LENGTH, out, size);
}

void ComBasePort::GetReplyDescription(const uint8_t* reply, char* out, int size)
{
    CopyText(reply + REPLY_DESCRIPTION_OFFSET, REPLY_DESCRIPTION_LENGTH, out, size);
}

bool ComBasePort::SendIdentityRequest()
{
    uint8_t request[IDENTITY_REQUEST_LENGTH];
    BuildIdentityRequest(request);
    m_replyPos = 0;   // a reply is looked for from the request on
    return Write(request, IDENTITY_REQUEST_LENGTH);
}

bool ComBasePort::ReceiveIdentityReply(uint8_t* buffer)
{
    uint8_t b = 0;
    while (ReadByte(b)) {
        // A start byte begins a new candidate even in mid-collection, so a message cut short
        // cannot swallow the reply that follows it.
        if (b == SYSEX_START) {
            m_reply[0] = b;
            m_replyPos = 1;
            continue;
        }
        if (m_replyPos == 0)
            continue;
        m_reply[m_replyPos++] = b;
        if (m_replyPos < IDENTITY_REPLY_LENGTH)
            continue;
        // Reset before the check, so a rejected candidate is dropped whole and collecting waits
        // for a fresh start byte.
        m_replyPos = 0;
        if (IsIdentityReply(m_reply)) {
            std::memcpy(buffer, m_reply, IDENTITY_REPLY_LENGTH);
            return true;
        }
    }
    return false;
}
