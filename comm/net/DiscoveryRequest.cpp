/*
 * Builds the 76-byte inquiry from the name, id and value held in the object.
 */
#include "comm/net/DiscoveryRequest.h"

#include "comm/net/HvServiceFrame.h"

#include <cstring>

DiscoveryRequest::DiscoveryRequest(const char* name, uint32_t id, uint16_t value) : m_id(id), m_value(value)
{
    SetName(name);
}

void DiscoveryRequest::SetName(const char* name)
{
    // strncpy copies at most 63 characters, so the zeroed last byte always ends the name.
    std::memset(m_name, 0, sizeof m_name);
    if (name)
        std::strncpy(m_name, name, NAME_SIZE - 1);
}

void DiscoveryRequest::Serialize(uint8_t* out) const
{
    std::memset(out, 0, SIZE);
    HvServiceFrame::Put32(out, MAGIC);
    std::memcpy(out + 4, m_name, NAME_SIZE);
    HvServiceFrame::Put32(out + 68, m_id);
    HvServiceFrame::Put16(out + 72, m_value);
}
