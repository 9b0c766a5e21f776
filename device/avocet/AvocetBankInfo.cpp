/*
 * Decodes a unit's bank reply, a run of 32-bit words, into a bank description. The fields are
 * filled in a local object that is moved to `out` at the end, so a reply that is too short leaves
 * `out` untouched.
 */
#include "device/avocet/AvocetBankInfo.h"

#include "device/avocet/AvocetSyncTask.h"

#include <algorithm>

int AvocetBankInfo::GetListGroupCount() const
{
    return std::clamp(m_presetCount / PRESETS_PER_GROUP_NAME, 0, 8);
}

bool AvocetBankInfo::FromReply(std::span<const uint32_t> message, AvocetBankInfo& out)
{
    // Words 2 to 6 are read below without further checks, so FIXED_WORDS must not drop under 7.
    if (message.size() < FIXED_WORDS)
        return false;
    AvocetBankInfo info;
    info.m_presetType = static_cast<int32_t>(message[2]);
    info.m_id = static_cast<int32_t>(message[3]);
    const int32_t number = static_cast<int32_t>(message[4]);
    // Numbers of banks with id 1 are shifted up by USER_BANK_BASE; negative ones are kept as they
    // are, and the upper bound keeps the sum from overflowing.
    info.m_bankNumber = info.m_id == 1 && number >= 0 && number < INT32_MAX - USER_BANK_BASE ? number + USER_BANK_BASE
                                                                                             : number;
    info.m_presetCount = static_cast<int32_t>(message[5]);
    info.m_valid = message[6];
    info.m_name = AvocetSyncTask::CopyText(message, NAME_WORD, NAME_WORDS);
    // The preset count comes from the reply, so the clamp keeps the index inside m_groupNames and
    // turns a negative count into no names.
    const int named = std::clamp(info.m_presetCount / PRESETS_PER_GROUP_NAME, 0, GROUP_NAMES);
    for (int g = 0; g < named; ++g) {
        const size_t first = GROUP_WORD + GROUP_NAME_WORDS * static_cast<size_t>(g);
        // A reply may end before all its names; the remaining groups keep their initial value.
        if (first >= message.size())
            break;
        info.m_groupNames[static_cast<size_t>(g)] = AvocetSyncTask::CopyText(message, first, GROUP_NAME_WORDS);
    }
    out = std::move(info);
    return true;
}
