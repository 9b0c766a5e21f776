#pragma once
#include <cstdint>

// One queued HvMsg message: id, word count (at most 399) and the words in host order.
class HvMsgMessage {
public:
    static constexpr int MAX_WORDS = 399;

    // Caps the count at MAX_WORDS and copies.
    void Set(const uint32_t* words, int count, uint16_t id);
    // Writes id and length (4 x count) big-endian, then every word big-endian; answers 4 x count + 4.
    int Serialize(uint8_t* out) const;

    uint16_t Id() const { return m_id; }
    uint16_t Count() const { return m_count; }
    const uint32_t* Words() const { return m_words; }

private:
    uint16_t m_id = 0;
    uint16_t m_count = 0;
    uint32_t m_words[MAX_WORDS] = {};
};
