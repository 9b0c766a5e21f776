/*
 * Keeps the banks and preset headers a unit reports, one list per preset type, filled from reply
 * messages and read back as copies. Banks are held in number order, with the headers inside their
 * bank, so a bank must be filed before its headers are accepted. Each accepted change raises a
 * bank or header counter, while a refused reply leaves lists and counters as they were.
 */
#include "device/avocet/AvocetPresetDirectory.h"

#include <algorithm>

namespace {

bool ValidType(int type)
{
    return type >= 0 && type < AvocetPresetDirectory::PRESET_TYPES;
}

}  // namespace

bool AvocetPresetDirectory::PutBankReply(std::span<const uint32_t> message)
{
    AvocetBankInfo bank;
    if (!AvocetBankInfo::FromReply(message, bank) || !ValidType(bank.m_presetType))
        return false;
    auto& banks = m_types[bank.m_presetType];
    auto it = std::find_if(banks.begin(), banks.end(),
                           [&](const AvocetPresetBankInfo& b) { return b.m_bank.m_bankNumber == bank.m_bankNumber; });
    // A bank the unit reports as not there is filed with its valid word 0, as any other: it stays
    // listed, and the library shows it empty.
    if (it != banks.end()) {
        // Only the bank's own data is replaced; the headers already filed under it stay.
        it->m_bank = bank;
    } else {
        // The limit stops new banks only, so a known bank can still be updated when the type is
        // full.
        if (static_cast<int>(banks.size()) >= BANKS_PER_TYPE)
            return false;
        // Inserting before the first higher number keeps the order that FindBank's stepping relies
        // on.
        auto at = std::find_if(banks.begin(), banks.end(), [&](const AvocetPresetBankInfo& b) {
            return b.m_bank.m_bankNumber > bank.m_bankNumber;
        });
        banks.insert(at, AvocetPresetBankInfo{bank, {}});
    }
    ++m_bankChanges;
    return true;
}

bool AvocetPresetDirectory::PutHeaderReply(std::span<const uint32_t> message)
{
    AvocetPresetHeader header;
    if (!AvocetPresetHeader::FromReply(message, header) || !ValidType(header.m_presetType))
        return false;
    // A header never creates its bank: one for a bank not yet listed is refused.
    AvocetPresetBankInfo* bank = Find(header.m_presetType, header.m_bankNumber);
    if (!bank || header.m_presetNumber < 0 ||
        (static_cast<int>(bank->m_headers.size()) >= HEADERS_PER_BANK && !bank->m_headers.empty() &&
         header.m_presetNumber > bank->m_headers.back().m_presetNumber))
        return false;
    bank->PutHeader(header);
    ++m_headerChanges;
    return true;
}

bool AvocetPresetDirectory::RemoveHeaderReply(std::span<const uint32_t> message)
{
    AvocetPresetHeader header;
    if (!AvocetPresetHeader::FromReply(message, header) || !ValidType(header.m_presetType))
        return false;
    AvocetPresetBankInfo* bank = Find(header.m_presetType, header.m_bankNumber);
    if (!bank)
        return false;
    // The preset number alone decides which header goes; the other fields of the reply are not
    // compared with it.
    auto it = std::find_if(bank->m_headers.begin(), bank->m_headers.end(),
                           [&](const AvocetPresetHeader& h) { return h.m_presetNumber == header.m_presetNumber; });
    if (it == bank->m_headers.end())
        return false;
    bank->m_headers.erase(it);
    ++m_headerChanges;
    return true;
}

// Step 0 asks for exactly this bank; other steps move through the listed banks, and the number
// itself need not exist. On failure `out` is left untouched.
bool AvocetPresetDirectory::FindBank(int type, int bankNumber, int step, AvocetBankInfo& out) const
{
    if (!ValidType(type))
        return false;
    const auto& banks = m_types[type];
    if (step == 0) {
        const AvocetPresetBankInfo* bank = Find(type, bankNumber);
        if (bank)
            out = bank->m_bank;
        return bank != nullptr;
    }
    auto it = std::find_if(banks.begin(), banks.end(),
                           [&](const AvocetPresetBankInfo& b) { return b.m_bank.m_bankNumber >= bankNumber; });
    int64_t index = it - banks.begin();
    // Past a gap the first bank above the number is already one step on.
    if (it != banks.end() && step > 0 && it->m_bank.m_bankNumber > bankNumber)
        --step;
    index += step;
    if (index < 0 || index >= static_cast<int64_t>(banks.size()))
        return false;
    out = banks[static_cast<size_t>(index)].m_bank;
    return true;
}

void AvocetPresetDirectory::Clear()
{
    for (auto& banks : m_types)
        banks.clear();
    // Counted even when nothing was listed.
    ++m_bankChanges;
}

void AvocetPresetDirectory::ClearType(int type)
{
    if (!ValidType(type))
        return;
    m_types[type].clear();
    ++m_bankChanges;
}

bool AvocetPresetDirectory::CopyBank(int type, int index, AvocetBankInfo& out) const
{
    // The index is a position in the list, not a bank number.
    if (!ValidType(type) || index < 0 || index >= static_cast<int>(m_types[type].size()))
        return false;
    out = m_types[type][static_cast<size_t>(index)].m_bank;
    return true;
}

bool AvocetPresetDirectory::CopyHeader(int type, int bankNumber, int index, AvocetPresetHeader& out) const
{
    // The bank is found by number, but the header by its position within the bank.
    const AvocetPresetBankInfo* bank = Find(type, bankNumber);
    if (!bank || index < 0 || index >= static_cast<int>(bank->m_headers.size()))
        return false;
    out = bank->m_headers[static_cast<size_t>(index)];
    return true;
}

bool AvocetPresetDirectory::IsPresetRangeEmpty(int bankNumber, int type, int first, int count) const
{
    const AvocetPresetBankInfo* bank = Find(type, bankNumber);
    // An unknown bank or type counts as empty.
    if (!bank)
        return true;
    // Summed in 64 bits, since a large count would overflow an int: first 1 with INT32_MAX already
    // does.
    const int64_t last = static_cast<int64_t>(first) + count;
    return std::none_of(bank->m_headers.begin(), bank->m_headers.end(), [&](const AvocetPresetHeader& h) {
        return h.m_used != 0 && h.m_presetNumber >= first && h.m_presetNumber < last;
    });
}

bool AvocetPresetDirectory::IsBankEmpty(int type, int bankNumber) const
{
    // The range check takes the bank number before the type, the reverse of this method.
    return IsPresetRangeEmpty(bankNumber, type, 0, INT32_MAX);
}

// The pointer leads into the stored list, so it must not be kept across a call that adds or clears
// banks.
const AvocetPresetBankInfo* AvocetPresetDirectory::Find(int type, int bankNumber) const
{
    if (!ValidType(type))
        return nullptr;
    for (const auto& b : m_types[type])
        if (b.m_bank.m_bankNumber == bankNumber)
            return &b;
    return nullptr;
}

AvocetPresetBankInfo* AvocetPresetDirectory::Find(int type, int bankNumber)
{
    // Shares the const search; dropping const is allowed because this object is not const here.
    return const_cast<AvocetPresetBankInfo*>(static_cast<const AvocetPresetDirectory*>(this)->Find(type, bankNumber));
}
