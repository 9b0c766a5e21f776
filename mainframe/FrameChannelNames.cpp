/*
 * Works out presence, a name and a label for each of 32 channels from values handed in through two
 * reader callbacks. Build wipes the previous presence and names, then goes through the card slots
 * in ascending order; the type read for a slot decides whether SetAes, SetSdi or the Duplex branch
 * fills channels. Slot order matters, since a later card can overwrite a name set by an earlier
 * one. The getters read the arrays that Build left.
 */
#include "mainframe/FrameChannelNames.h"

#include <cstdio>

namespace {

// Outlives the calls, so the getters can return a reference to it for a channel out of range.
const std::string kEmpty;

// The four SDI quartets of a card: the group parameter and the first channel of each.
struct SdiQuartet {
    // Handed to the value reader as the parameter id, not as a system group.
    int32_t groupId;
    int first;
};
// First channels from 16 up are outputs: Pergola covers inputs 0..7 and outputs 16..23, Lattice
// inputs 8..15 and outputs 24..31.
constexpr SdiQuartet kPergolaQuartets[] = {{92, 0}, {93, 4}, {94, 16}, {95, 20}};
constexpr SdiQuartet kLatticeQuartets[] = {{113, 8}, {114, 12}, {115, 24}, {116, 28}};
constexpr int QUARTET = 4;
constexpr int AES_FIRST_PAIR_CHANNEL = 8;   // the Trellis card fills channels 8..15

}  // namespace

void FrameChannelNames::SetAes(int channel)
{
    char text[32];
    // Channels pair up as left and right: channel 0 gives "AES/EBU1 L", channel 9 gives "AES/EBU5
    // R".
    std::snprintf(text, sizeof(text), "AES/EBU%d %c", channel / 2 + 1, channel % 2 == 0 ? 'L' : 'R');
    m_present[static_cast<size_t>(channel)] = true;
    m_present[static_cast<size_t>(INPUTS + channel)] = true;
    m_names[static_cast<size_t>(channel)] = text;
    m_names[static_cast<size_t>(INPUTS + channel)] = text;
}

void FrameChannelNames::SetSdi(const char* prefix, int first, int32_t group)
{
    for (int c = 0; c < QUARTET; ++c) {
        char text[48];
        // The group value counts from 0, so 0 is shown as "Gr.1"; widening before the addition
        // keeps the largest int32_t from overflowing.
        std::snprintf(text, sizeof(text), "%s Gr.%lld Ch.%d", prefix, static_cast<long long>(group) + 1, c + 1);
        m_present[static_cast<size_t>(first + c)] = true;
        m_names[static_cast<size_t>(first + c)] = text;
    }
}

void FrameChannelNames::Build(const ValueReader& values, const LabelReader& labels)
{
    m_present.fill(false);
    for (std::string& name : m_names)
        name.clear();
    for (int k = 0; k < CARD_SLOTS; ++k) {
        const uint8_t cardGroup = static_cast<uint8_t>(FIRST_CARD_GROUP + k);
        switch (values(cardGroup, 0)) {
        case CARD_GANTRY:
            for (int i = 0; i < AES_FIRST_PAIR_CHANNEL; ++i)
                SetAes(i);
            break;
        case CARD_DUPLEX: {
            // Slot index 1 gives p = 8 and letter A, index 3 gives p = 12 and letter C; each side
            // fills an input and the output 16 above it.
            const int p = 6 + 2 * k;
            const char letter = static_cast<char>(64 + k);
            for (int side = 0; side < 2; ++side) {
                char text[32];
                std::snprintf(text, sizeof(text), "Duplex %c %c", letter, side == 0 ? 'L' : 'R');
                const int channel = p + side;
                m_present[static_cast<size_t>(channel)] = true;
                m_present[static_cast<size_t>(INPUTS + channel)] = true;
                m_names[static_cast<size_t>(channel)] = text;
                m_names[static_cast<size_t>(INPUTS + channel)] = text;
            }
            break;
        }
        case CARD_TRELLIS:
            // Channels named by a lower slot are kept: with a Duplex at slot index 1 holding 8 and
            // 9, this adds 10..15.
            for (int i = AES_FIRST_PAIR_CHANNEL; i < INPUTS; ++i)
                if (!m_present[static_cast<size_t>(i)])
                    SetAes(i);
            break;
        case CARD_PERGOLA:
            // Its quartets' groups are always the first card slot's parameters.
            for (const SdiQuartet& q : kPergolaQuartets)
                SetSdi("SDI", q.first, values(FIRST_CARD_GROUP, q.groupId));
            break;
        case CARD_LATTICE:
            for (const SdiQuartet& q : kLatticeQuartets)
                SetSdi("Lattice", q.first, values(cardGroup, q.groupId));
            break;
        default:
            break;
        }
    }
    for (size_t n = 0; n < CHANNELS; ++n)
        if (!m_present[n])
            m_names[n].clear();
    for (int i = 0; i < INPUTS; ++i) {
        // Labels are read for absent channels as well; output channel 16 takes group 41.
        m_labels[static_cast<size_t>(i)] = labels(static_cast<uint8_t>(FIRST_INPUT_LABEL_GROUP + i));
        m_labels[static_cast<size_t>(INPUTS + i)] = labels(static_cast<uint8_t>(FIRST_OUTPUT_LABEL_GROUP + i));
    }
}

bool FrameChannelNames::IsPresent(int channel) const
{
    return channel >= 0 && channel < CHANNELS && m_present[static_cast<size_t>(channel)];
}

const std::string& FrameChannelNames::GetName(int channel) const
{
    return channel >= 0 && channel < CHANNELS ? m_names[static_cast<size_t>(channel)] : kEmpty;
}

const std::string& FrameChannelNames::GetLabel(int channel) const
{
    return channel >= 0 && channel < CHANNELS ? m_labels[static_cast<size_t>(channel)] : kEmpty;
}
