#pragma once
#include <cstdint>
#include <span>
#include <string>

// One preset as the unit reports it in reply 18; copied by value.
struct AvocetPresetHeader {
    static constexpr const char* EMPTY_NAME = "<Empty>";
    static constexpr size_t NAME_WORD = 7;
    static constexpr size_t NAME_WORDS = 8;        // a 32-byte field
    static constexpr size_t COMMENT_WORD = 15;
    static constexpr size_t COMMENT_WORDS = 16;    // a 64-byte field
    static constexpr size_t ALGORITHM_WORD = 31;
    static constexpr size_t FIXED_WORDS = NAME_WORD;

    int32_t m_presetType = 0;
    int32_t m_id = 0;
    int32_t m_bankNumber = 0;   // user banks + 32, as AvocetBankInfo
    int32_t m_presetNumber = 0;
    uint32_t m_used = 0;
    std::string m_name = EMPTY_NAME;
    std::string m_comment;
    int32_t m_algorithmType = 0;

    // Reply 18 {18, n, type, id, bank, number, used, name (8 words), comment (16 words), algorithm}.
    // Texts stop at their field's and the message's end; a missing algorithm word reads 0. False
    // (out untouched) when the five numbers are not all there.
    static bool FromReply(std::span<const uint32_t> message, AvocetPresetHeader& out);
};
