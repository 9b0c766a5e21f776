#pragma once
#include "device/pages/PagePlace.h"

#include <array>
#include <cstdint>

class AlgoBall;
class UiBall;

// The places of the up-mix stage that the four-engine units' processing editors share. The stage
// is one block of offsets in either algorithm: from `row` (which switch row is shown) come six solo
// switches, six mute switches, six output levels, then the front and surround style settings.
class AvocetUpmixPlaces {
public:
    static constexpr int32_t SELECT_ID = 1000;              // the button that flips the row
    static constexpr int32_t MUTE_IDS = 2001, SOLO_IDS = 2101;
    static constexpr int32_t SOLO = 1, MUTE = 7, LEVEL = 13, FRONT = 19, SURROUND = 24;   // from the row

    // The mute and solo switches in the same six places, and the select button.
    static constexpr std::array<PagePlace, 13> MuteSolo(int32_t row)
    {
        constexpr const char* mute[] = {"Mute\nL", "Mute\nC", "Mute\nR", "Mute\nLS", "Mute\nLFE", "Mute\nRS"};
        constexpr const char* solo[] = {"Solo\nL", "Solo\nC", "Solo\nR", "Solo\nLS", "Solo\nLFE", "Solo\nRS"};
        std::array<PagePlace, 13> p{};
        for (int32_t c = 0; c < 6; ++c) {
            const PlaceRect at{10 + 60 * (c % 3), 35 + 60 * (c / 3)};
            p[static_cast<size_t>(c)] = Switch(at, row + MUTE + c, mute[c], MUTE_IDS + c);
            p[static_cast<size_t>(6 + c)] = Switch(at, row + SOLO + c, solo[c], SOLO_IDS + c);
        }
        p[12] = Button({-60, 35}, SELECT_ID, "Select\nSolo", SWITCH_STYLE).Color(COLOR_INSET);
        return p;
    }
    // The six output levels, two rows of three.
    static constexpr std::array<PagePlace, 6> Levels(int32_t row)
    {
        std::array<PagePlace, 6> p{};
        for (int32_t c = 0; c < 6; ++c)
            p[static_cast<size_t>(c)] = Field({10 + 92 * (c % 3), 35 + 60 * (c / 3), LEVEL_WIDTH}, row + LEVEL + c);
        return p;
    }
    // The same six levels on the style settings' grid, in fields as wide as theirs.
    static constexpr std::array<PagePlace, 6> StyleGridLevels(int32_t row)
    {
        std::array<PagePlace, 6> p{};
        for (int32_t c = 0; c < 6; ++c)
            p[static_cast<size_t>(c)] = Field({10 + 110 * (c % 3), 35 + 65 * (c / 3), STYLE_WIDTH}, row + LEVEL + c);
        return p;
    }
    // Reference Level, C Contour Style, L/R Process; LFE Proc. Hi Cut, LFE Slope.
    static constexpr std::array<PagePlace, 5> Front(int32_t row)
    {
        std::array<PagePlace, 5> p{};
        for (int32_t k = 0; k < 5; ++k)
            p[static_cast<size_t>(k)] = Field({10 + 110 * (k % 3), 35 + 65 * (k / 3), STYLE_WIDTH}, row + FRONT + k);
        return p;
    }
    // Surround Delay, Sr Contour Style, Sr Spectrum; Decorrelate, Focus, Decorrelate Tone.
    static constexpr std::array<PagePlace, 6> Surround(int32_t row)
    {
        constexpr int32_t order[] = {0, 1, 2, 3, 5, 4};
        std::array<PagePlace, 6> p{};
        for (int32_t k = 0; k < 6; ++k)
            p[static_cast<size_t>(k)] = Field({10 + 110 * (k % 3), 35 + 65 * (k / 3), STYLE_WIDTH}, row + SURROUND + order[k]);
        return p;
    }

    // The style page's two panels of `Panel` (PagePanel or AlgoPanel): "Osprey Front" at the top,
    // "Osprey Surround" from `SURROUND_Y`.
    template <typename Panel, int32_t ROW, int32_t SURROUND_Y>
    struct StylePanels {
        static constexpr auto front = Front(ROW);
        static constexpr auto surround = Surround(ROW);
        static_assert(CheckPagePlaces(front) && CheckPagePlaces(surround));
        static constexpr Panel panels[] = {
            {{10, 10, 0, 180}, "Osprey Front", front},
            {{10, SURROUND_Y, 0, 180}, "Osprey Surround", surround},
        };
    };

    // What a row word other than 0 (mutes) and 1 (solos) shows.
    enum OtherRow { OTHER_SHOWS_SOLO, OTHER_HIDES_BOTH };
    // The mute switches while `value` (the row's) is 0, the solo switches while it is 1, and for any
    // other value as `other` says; the select button names the other row.
    static void ShowRow(UiBall* page, int32_t value, OtherRow other = OTHER_SHOWS_SOLO);
    // The select button was pressed: `editor`'s unit is asked for the other row than `value`, the
    // present value of the row's switch `rowId`. Nothing without a device.
    static void FlipRow(AlgoBall& editor, int32_t rowId, int32_t value);

private:
    static constexpr int32_t SWITCH_STYLE = 4;
    static constexpr int32_t LEVEL_WIDTH = 87, STYLE_WIDTH = 100;
    static constexpr PagePlace Switch(PlaceRect at, int32_t offset, const char* caption, int32_t id)
    {
        return Toggle(at, offset).Skin(SWITCH_STYLE).Caption(caption).Id(id).Values(0, 1);
    }
};
