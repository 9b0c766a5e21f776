#pragma once
#include <cstdint>

class DeviceBaseBall;

namespace GaugeBase {

// The numbered 16-bit meter words a loudness engine reports in its editor's processing-meter
// module. Words 1 and 4 to 30 arrive negated.
enum GaugeWord : int {
    WORD_SHORT_TERM = 1,           // thousandths of the short-term meter's arc (frame engines)
    WORD_DESCRIPTOR_SELECT = 2,    // engine-specific: a descriptor selector, or a first long-term value
    WORD_DESCRIPTOR_VALUE = 3,
    WORD_TIME_HIGH = 4,            // elapsed seconds, upper 12 bits
    WORD_TIME_LOW = 5,             // lower 12 bits; its change announces a new time
    WORD_PEAK = 6,
    WORD_ALERT = 7,
    WORD_RESET = 8,                // its stamp moves when the engine cleared its history
    WORD_POSITION = 9,             // current radar position 0..359
    WORD_POSITION_VALUE = 10,      // loudness at that position 0..127
    WORD_HISTORY_FIRST = 11,       // 20 history points
    WORD_HISTORY_LAST = 30,
    WORD_DESCRIPTOR_FIRST = 32,    // descriptor kinds 32..36 in tenths, on engines that send each
    WORD_DESCRIPTOR_LAST = 36,
};

constexpr int RADAR_POSITIONS = 360;
constexpr int RADAR_VALUE_MAX = 127;
constexpr int HISTORY_WORDS = WORD_HISTORY_LAST - WORD_HISTORY_FIRST + 1;

constexpr bool IsNegatedWord(int word)
{
    return word == WORD_SHORT_TERM || (word >= WORD_TIME_HIGH && word <= WORD_HISTORY_LAST);
}

// A word as the engine meant it: negated words turned back, cut to 16 bits.
constexpr int16_t WordValue(int word, int32_t raw)
{
    const uint32_t bits = static_cast<uint32_t>(raw);   // negated as bits: no overflow for any raw word
    return static_cast<int16_t>(IsNegatedWord(word) ? 0u - bits : bits);
}

// Elapsed measuring seconds from the two time words (as meant, not as they arrive).
constexpr uint32_t ElapsedSeconds(int32_t high, int32_t low)
{
    return (static_cast<uint32_t>(high & 0xFFF) << 12) + static_cast<uint32_t>(low & 0xFFF);
}

// One history word (index 11..30, value as meant): bits 7..11 a block, bits 0..6 a value; the
// point's position is block x 20 + index - 11. False for another index or a position past 359.
constexpr bool DecodeHistoryWord(int index, int32_t word, int& position, int& value)
{
    if (index < WORD_HISTORY_FIRST || index > WORD_HISTORY_LAST)
        return false;
    const int block = (word >> 7) & 0x1F;
    const int p = block * HISTORY_WORDS + (index - WORD_HISTORY_FIRST);
    if (p >= RADAR_POSITIONS)
        return false;
    position = p;
    value = word & 0x7F;
    return true;
}

// Watches the meter words of one module of a device for the loudness panels: which words moved
// since the reader last looked, and their values as meant. UI thread only.
class GaugeMeterWords {
public:
    static constexpr int WORD_COUNT = WORD_DESCRIPTOR_LAST + 1;

    void Attach(DeviceBaseBall* device, int module);
    // True once for each move of the word's change stamp; false for a word outside 0..36.
    bool Moved(int word);
    // The word's value as meant; 0 without a device.
    int16_t Read(int word) const;
    // The raw change stamp of a word; 0 without a device.
    uint32_t Stamp(int word) const;
    int GetModule() const { return m_module; }

private:
    DeviceBaseBall* m_device = nullptr;   // not owned
    int m_module = 0;
    uint32_t m_seen[WORD_COUNT] = {};
};

}  // namespace GaugeBase
