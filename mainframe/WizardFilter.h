#pragma once
#include <cstdint>
#include <string>

// The wizard category word of the frame's engine library: bit 31 valid, bits 27..30 the kind
// (0 Music-Reverb, 1 Film-Reverb), bits 24/25 the output format, bits 0..13 four category groups.
// The same word is a search filter, a preset's categories and an engine's wizard settings.
// Pure functions; any thread.
class WizardFilter {
public:
    static constexpr uint32_t VALID = 0x80000000u;
    static constexpr uint32_t KIND_MASK = 0x78000000u;
    static constexpr int KIND_SHIFT = 27;
    static constexpr uint32_t MONO_STEREO = 0x01000000u;
    static constexpr uint32_t MULTICHANNEL = 0x02000000u;
    static constexpr uint32_t FORMAT_MASK = MONO_STEREO | MULTICHANNEL;
    static constexpr uint32_t CATEGORY_BITS = 0x00FFFFFFu;   // cleared when the kind changes
    static constexpr int GROUPS = 4;
    static constexpr int FIRST_PARAM = 40;                   // engine general group, 40..43, high byte first

    static int Kind(uint32_t word) { return static_cast<int>((word & KIND_MASK) >> KIND_SHIFT); }
    // Symmetric; a word with no bit of the mask counts as the whole mask.
    static bool MatchGroup(uint32_t filter, uint32_t preset, uint32_t mask);
    static bool Matches(uint32_t filter, uint32_t preset);
    // Item 0 is the group heading (group text and mask), items 1..4 its categories; false for an
    // unknown kind, group or item.
    static bool GetGroupItem(uint32_t word, int group, int item, std::string& text, uint32_t& mask);
    // The word with another kind; the category bits go, bit 31, bit 26 and the format stay.
    // Unchanged when the kind is already that one.
    static uint32_t WithKind(uint32_t word, int kind);
    // Byte i of the word as parameter FIRST_PARAM + i.
    static uint8_t ParamByte(uint32_t word, int i) { return static_cast<uint8_t>(word >> (24 - 8 * i)); }
    static uint32_t FromParamBytes(const uint8_t bytes[4]);
};
