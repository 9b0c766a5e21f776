/*
 * Sizes, tests, clears and hands over a bit map of changed ids.
 */
#include "comm/sync/ParamDirtyMap.h"

#include <algorithm>

// A negative count becomes 0; 9 ids need (9 + 7) / 8 = 2 bytes.
ParamDirtyMap::ParamDirtyMap(int32_t idCount)
    : m_idCount(std::max<int32_t>(idCount, 0)), m_bits((static_cast<size_t>(m_idCount) + 7) / 8, 0)
{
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
