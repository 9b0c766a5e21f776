#pragma once
#include <array>
#include <cstdint>

class DeviceBaseBall;

// The link state of the Sard eight-channel equaliser (frame algorithm 27): the link mode ("4 Stereo"
// or "5.1, 7 & 8") and the five link switches, read once, and everything that follows from it:
// which channel a channel's controls follow, what a parameter, button, tab or channel is called and
// whether it is shown. The group's names, the editor's pages and its fader check all ask this. Any
// thread; it holds copies of the six values.
class SardLinkState {
public:
    static constexpr int32_t LINK_MODE = 0;
    static constexpr int32_t LINK_MAIN = 1;      // "Link Channels": L, R, C, SL and SR follow the centre
    static constexpr int32_t LINK_1_2 = 2;
    static constexpr int32_t LINK_3_4 = 3;
    static constexpr int32_t LINK_5_6 = 4;
    static constexpr int32_t LINK_7_8 = 5;
    static constexpr int32_t LINK_COUNT = 6;
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t FIRST_CHANNEL_ID = 6;
    static constexpr int32_t CHANNEL_SIZE = 21;
    static constexpr int32_t PARAM_COUNT = FIRST_CHANNEL_ID + CHANNELS * CHANNEL_SIZE;
    // The sub-page sets of the Trim and EQ pages.
    enum Set : int32_t { STEREO_SET = 0, SURROUND_SET = 1 };
    static constexpr int32_t SET_SIZE[2] = {4, 5};
    static constexpr int32_t LINK_COLUMNS = 4;

    struct Texts {
        const char* line1;
        const char* line2;   // "" for one line
    };
    struct Shown {
        bool shown;
        Texts texts;
    };
    // A link button: its switch and its first line (the second is "Link").
    struct LinkButton {
        int32_t param;
        const char* text;
    };
    // A sub-page of a set: its tab title when nothing renames it, its first channel and how many.
    struct SubPage {
        const char* title;
        int32_t firstChannel;
        int32_t channels;
    };

    // All switches 0: "4 Stereo", nothing linked.
    SardLinkState() = default;
    explicit SardLinkState(const std::array<int32_t, LINK_COUNT>& values);
    // Parameters 0..5 of (type, group) through the device's mirror; all 0 without a device.
    static SardLinkState Read(DeviceBaseBall* device, uint8_t type, uint8_t group);

    bool operator==(const SardLinkState& other) const { return m_values == other.m_values; }

    // Values compared as the device's signed 16-bit words.
    int32_t Value(int32_t link) const;
    bool Surround() const { return Value(LINK_MODE) != 0; }
    // The main channels linked: only in "5.1, 7 & 8".
    bool MainLinked() const { return Surround() && Value(LINK_MAIN) != 0; }

    // The channel whose settings channel n follows; n itself when it follows none.
    int32_t Leader(int32_t n) const;
    bool IsChannelLinked(int32_t n) const { return Leader(n) != n; }
    // The channel (0..7) of a parameter id, -1 for the link switches and ids outside the group.
    static int32_t ChannelOf(int32_t id);
    // A level, delay or samples id of a channel (offsets 1..4 of its block).
    static bool IsTrimId(int32_t id);

    // What goes before a parameter's own name ("" for none).
    const char* NamePrefix(int32_t id) const;

    // Main page.
    static LinkButton LinkButtonOf(int32_t column, int32_t mode);
    bool LinkButtonShown(int32_t column, int32_t mode) const;
    Shown BypassButton(int32_t channel) const;

    // Trim and EQ pages.
    static SubPage SubPageOf(int32_t set, int32_t index);
    static int32_t TabId(int32_t set, int32_t index) { return 1000 + (set == STEREO_SET ? 0 : 4) + index; }
    int32_t CurrentSet() const { return Surround() ? SURROUND_SET : STEREO_SET; }
    // The tab's text now: the surround set's centre page reads "Main" while the main channels are linked.
    const char* TabTitle(int32_t set, int32_t index) const;
    bool TabShown(int32_t set, int32_t index) const;
    // The surround set's page to show in place of one whose tab went away: "Main".
    static constexpr int32_t MAIN_SUB_PAGE = 1;
    // The trim fields of a sub-page's second channel.
    bool SecondChannelShown(int32_t set, int32_t index) const;
    // Curves an EQ view with first channel n draws: 1 or 2.
    int32_t EqPasses(int32_t firstChannel) const;
    // A channel's name on the EQ buttons ("" where linked main channels have none).
    const char* EqChannelName(int32_t channel) const;
    // The engine's channel names on the routing pages.
    const char* ChannelLabel(int32_t channel) const;
    // A hand-put fader on this id is emptied: a level, delay or samples id of a channel that follows another.
    bool EmptiesFader(int32_t id) const;

private:
    std::array<int16_t, LINK_COUNT> m_values{};
};
