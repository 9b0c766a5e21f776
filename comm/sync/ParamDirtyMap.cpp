#include "comm/sync/ParamDirtyMap.h"

#include <algorithm>

ParamDirtyMap::ParamDirtyMap(int32_t idCount)
    : m_idCount(std::max<int32_t>(idCount, 0)), m_bits((static_cast<size_t>(m_idCount) + 7) / 8, 0)
{
}

void ParamDirtyMap::Mark(int32_t id)
{
    if (id < 0 || id >= m_idCount)
        return;
    m_bits[static_cast<size_t>(id) / 8] |= static_cast<uint8_t>(1u << (id % 8));
}

void ParamDirtyMap::Unmark(int32_t id)
{
    if (id < 0 || id >= m_idCount)
        return;
    m_bits[static_cast<size_t>(id) / 8] &= static_cast<uint8_t>(~(1u << (id % 8)));
}

bool ParamDirtyMap::IsMarked(int32_t id) const
{
    if (id < 0 || id >= m_idCount)
        return false;
    return (m_bits[static_cast<size_t>(id) / 8] >> (id % 8)) & 1;
}

bool ParamDirtyMap::Any() const
{
    return std::any_of(m_bits.begin(), m_bits.end(), [](uint8_t b) { return b != 0; });
}

void ParamDirtyMap::Clear()
{
    std::fill(m_bits.begin(), m_bits.end(), 0);
}

void ParamDirtyMap::TakeInto(ParamDirtyMap& out)
{
    out.m_idCount = m_idCount;
    out.m_bits = m_bits;
    Clear();
}
