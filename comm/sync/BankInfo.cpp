/*
 * Holds the copy rules of a bank record and the lookups in its header vector. PutHeader and
 * FindHeader both search by bisection, so the vector must stay sorted by preset number.
 */
#include "comm/sync/BankInfo.h"

#include <algorithm>

BankInfo::BankInfo(const BankInfo& other)
    : m_name(other.m_name), m_number(other.m_number), m_presetCount(other.m_presetCount), m_flag(other.m_flag)
{
}

BankInfo& BankInfo::operator=(const BankInfo& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_number = other.m_number;
        m_presetCount = other.m_presetCount;
        m_flag = other.m_flag;
        // The target's old headers belonged to the bank it held before, so they go too.
        m_headers.clear();
    }
    return *this;
}

void BankInfo::PutHeader(const PresetHeader& header)
{
    auto at = std::lower_bound(m_headers.begin(), m_headers.end(), header.GetNumber(),
                               [](const PresetHeader& h, uint16_t n) { return h.GetNumber() < n; });
    // An equal number is overwritten, which keeps numbers unique.
    if (at != m_headers.end() && at->GetNumber() == header.GetNumber())
        *at = header;
    else
        m_headers.insert(at, header);
}

bool BankInfo::RemoveHeader(uint16_t number)
{
    PresetHeader* found = FindHeader(number);
    if (!found)
        return false;
    m_headers.erase(m_headers.begin() + (found - m_headers.data()));
    return true;
}

PresetHeader* BankInfo::FindHeader(uint16_t number)
{
    // The returned pointer lies inside the vector, so a later insert or erase can invalidate it.
    auto at = std::lower_bound(m_headers.begin(), m_headers.end(), number,
                               [](const PresetHeader& h, uint16_t n) { return h.GetNumber() < n; });
    return (at != m_headers.end() && at->GetNumber() == number) ? &*at : nullptr;
}
