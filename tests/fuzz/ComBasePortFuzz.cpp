// The identity-reply scan over arbitrary bytes arriving on a port, in arbitrary chunks.
#include "comm/port/ComBasePort.h"

#include <cstddef>
#include <cstdint>

namespace {

class ChunkPort : public ComBasePort {
public:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    size_t m_end = 0;   // bytes up to here have "arrived"

    bool ReadByte(uint8_t& byte) override
    {
        if (m_pos >= m_end)
            return false;
        byte = m_data[m_pos++];
        return true;
    }
    bool Write(const uint8_t*, int) override { return true; }
    bool IsOpen() const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ChunkPort port;
    port.m_data = data + 1;
    port.m_size = size - 1;
    const size_t chunk = data[0] + 1u;   // the first byte chooses how the rest arrives
    uint8_t reply[ComBasePort::IDENTITY_REPLY_LENGTH];
    while (port.m_end < port.m_size) {
        port.m_end = port.m_end + chunk < port.m_size ? port.m_end + chunk : port.m_size;
        while (port.ReceiveIdentityReply(reply)) {
            char text[80];
            ComBasePort::GetReplyName(reply, text, sizeof text);
            ComBasePort::GetReplyDescription(reply, text, sizeof text);
            (void)ComBasePort::GetReplyDeviceId(reply);
        }
    }
    return 0;
}
