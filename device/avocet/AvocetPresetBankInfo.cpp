/*
 * Files a preset header by binary search, replacing the one with the same number or inserting
 * before the next higher; the search relies on the list already being sorted.
 */
#include "device/avocet/AvocetPresetBankInfo.h"

#include <algorithm>

void AvocetPresetBankInfo::PutHeader(const AvocetPresetHeader& header)
{
    auto it = std::lower_bound(m_headers.begin(), m_headers.end(), header.m_presetNumber,
                               [](const AvocetPresetHeader& h, int32_t n) { return h.m_presetNumber < n; });
    if (it != m_headers.end() && it->m_presetNumber == header.m_presetNumber)
        *it = header;
    else
        m_headers.insert(it, header);
}
