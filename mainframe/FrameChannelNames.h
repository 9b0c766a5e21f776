#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The frame's 32 I/O channels (0..15 inputs, 16..31 outputs): which are present, their names from
// the installed cards' types and the operator's labels. Built from values the caller reads out of
// the mirror; owned by the frame's device ball and rebuilt there when the I/O counter moved. UI thread.
class FrameChannelNames {
public:
    static constexpr int CHANNELS = 32;
    static constexpr int INPUTS = 16;
    static constexpr int CARD_SLOTS = 4;
    static constexpr uint8_t FIRST_CARD_GROUP = 11;
    static constexpr uint8_t FIRST_INPUT_LABEL_GROUP = 21;
    static constexpr uint8_t FIRST_OUTPUT_LABEL_GROUP = 41;
    static constexpr int32_t LABEL_LAST_ID = 19;
    // Card types that bring channels; other types bring none.
    enum CardType : int32_t {
        CARD_GANTRY = 2,    // DSP card with AES I/O
        CARD_DUPLEX = 4,    // analogue converter
        CARD_TRELLIS = 5,   // 8-channel AES
        CARD_PERGOLA = 6,   // DSP card with SDI I/O
        CARD_LATTICE = 7,   // 8-channel SDI
    };

    // A value of system group `group` (the card groups 11..14).
    using ValueReader = std::function<int32_t(uint8_t group, int32_t id)>;
    // The label text of system group `group` (21..36, 41..56).
    using LabelReader = std::function<std::string(uint8_t group)>;

    void Build(const ValueReader& values, const LabelReader& labels);

    // False, "" for a channel outside 0..31.
    bool IsPresent(int channel) const;
    const std::string& GetName(int channel) const;
    const std::string& GetLabel(int channel) const;

private:
    void SetAes(int channel);
    void SetSdi(const char* prefix, int first, int32_t group);

    std::array<bool, CHANNELS> m_present{};
    std::array<std::string, CHANNELS> m_names;
    std::array<std::string, CHANNELS> m_labels;
};
