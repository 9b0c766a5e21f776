/*
 * Turns the words of one preset reply into a header, filling a local copy first and handing it
 * over only once all fields are read.
 */
#include "device/avocet/AvocetPresetHeader.h"

#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetSyncTask.h"

bool AvocetPresetHeader::FromReply(std::span<const uint32_t> message, AvocetPresetHeader& out)
{
    if (message.size() < FIXED_WORDS)
        return false;
    AvocetPresetHeader header;
    header.m_presetType = static_cast<int32_t>(message[2]);
    header.m_id = static_cast<int32_t>(message[3]);
    const int32_t bank = static_cast<int32_t>(message[4]);
    // Only id 1 moves the bank up by the user base: id 1, bank 2 gives 34, while another id keeps
    // 2. Negative banks stay as they are, and the upper bound keeps the addition from overflowing.
    header.m_bankNumber = header.m_id == 1 && bank >= 0 && bank < INT32_MAX - AvocetBankInfo::USER_BANK_BASE
                              ? bank + AvocetBankInfo::USER_BANK_BASE
                              : bank;
    header.m_presetNumber = static_cast<int32_t>(message[5]);
    header.m_used = message[6];
    header.m_name = AvocetSyncTask::CopyText(message, NAME_WORD, NAME_WORDS);
    header.m_comment = AvocetSyncTask::CopyText(message, COMMENT_WORD, COMMENT_WORDS);
    header.m_algorithmType = message.size() > ALGORITHM_WORD ? static_cast<int32_t>(message[ALGORITHM_WORD]) : 0;
    out = std::move(header);
    return true;
}
