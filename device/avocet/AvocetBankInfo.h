#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// One bank of a unit's preset type as the unit reports it in reply 17; copied by value.
struct AvocetBankInfo {
    static constexpr int GROUP_NAMES = 10;
    static constexpr int PRESETS_PER_GROUP_NAME = 10;   // one group name per ten presets
    static constexpr int USER_BANK_BASE = 32;           // user bank numbers are the unit's + 32
    static constexpr size_t NAME_WORD = 7;
    static constexpr size_t NAME_WORDS = 8;             // a 32-byte field
    static constexpr size_t GROUP_WORD = 15;
    static constexpr size_t GROUP_NAME_WORDS = 8;
    static constexpr size_t FIXED_WORDS = NAME_WORD;    // id, length and the five numbers

    int32_t m_presetType = 0;
    int32_t m_id = 0;            // 0 factory, 1 user
    int32_t m_bankNumber = 0;
    int32_t m_presetCount = 0;
    uint32_t m_valid = 0;
    std::string m_name;
    std::array<std::string, GROUP_NAMES> m_groupNames;

    bool IsUserBank() const { return m_bankNumber >= USER_BANK_BASE; }
    // Groups of eight presets the lists offer: preset count / 10, at most 8, never negative.
    int GetListGroupCount() const;

    // Reply 17 {17, n, type, id, bank, count, valid, name (8 words), group names (8 words each)}.
    // Texts stop at their field's and the message's end; the group names filled are preset count
    // / 10, at most ten and at most what the message holds. False (out untouched) when the five
    // numbers are not all there.
    static bool FromReply(std::span<const uint32_t> message, AvocetBankInfo& out);
};
