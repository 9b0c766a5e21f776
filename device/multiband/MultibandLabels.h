#pragma once
#include <algorithm>
#include <cstdint>

// What the multiband pages show for a channel mode (parameter 2: 0 "Stereo", 1 "Dual Mono",
// 2 "Stereo Wide", 3 "Sum Mono", 4 "Left Mono", 5 "Right Mono"). The pages read the mode afresh
// at every relabel and apply these; no state.
class MultibandLabels {
public:
    static constexpr int32_t CHANNEL_MODE_PARAM = 2;
    static constexpr int32_t LIMIT_LINK_PARAM = 113;

    // The mode the pages and editors follow for a frame's word: held to 0..5, as the Configuration
    // field shows it, so a word outside the modes never leaves the pages in a mode of their own.
    static int32_t HeldMode(int32_t word) { return std::clamp<int32_t>(word, 0, 5); }

    // Main page: the second lines of the two phase buttons (null: unchanged) and what is shown.
    struct Main {
        const char* phaseA;
        const char* phaseB;
        bool phaseBShown;
        bool inputBShown;
        bool delayBShown;
    };
    static Main MainFor(int32_t mode);

    // Loudness page: the level trim of channel B; -1 leaves it, else 0 hidden, 1 shown.
    static int32_t LoudnessTrimB(int32_t mode);

    // 5Band page: the texts of the two sub-page tabs (null: unchanged), whether the second shows, and whether the
    // first must become the active one.
    struct FiveBand {
        const char* tabA;
        const char* tabB;
        bool secondShown;
        bool forceFirst;
    };
    // `monoLetters`: modes 3, 4 and 5 letter the channels "L" and "R" rather than "A" and "B".
    static FiveBand FiveBandFor(int32_t mode, bool monoLetters = false);

    // The channel letter of sub-page `channel` (0, 1) on the compressor and EQ buttons: null in
    // mode 0 (one-line buttons), "" for a mode outside 0..5.
    static const char* ChannelLetter(int32_t mode, int32_t channel, bool monoLetters = false);

    // Limit page: channel B's output fader shown; link on hides B's threshold and soft clip.
    static bool LimitOutputBShown(int32_t mode) { return mode == 1 || mode == 3 || mode == 4 || mode == 5; }
    static bool LimitSecondShown(int32_t link) { return link == 0; }

    // EQ page: the "Select" button's second line (null: the button is hidden).
    static const char* EqSelectLine(int32_t mode);

    // The fader sub-page a compressor sub-page's button chooses (sub-page 1000 or 1001, button
    // 1000..1005) given the current one: pressing a lit button gives -1. -2 for a button or sub-page
    // that is not one.
    static int32_t CompFaderSubPage(int32_t subId, int32_t buttonId, int32_t current);
    // Whether button `buttonId` of sub-page `subId` is lit at fader sub-page `current`.
    static bool CompButtonLit(int32_t subId, int32_t buttonId, int32_t current);
    // The EQ page's band buttons 1000..1004 choose sub-pages 0..4 the same way.
    static int32_t EqFaderSubPage(int32_t buttonId, int32_t current);
};
