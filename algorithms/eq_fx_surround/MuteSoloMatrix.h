#pragma once
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

class AlgoBall;

// A Mute and a Solo button per channel of an input row and an output row, on the channels' words:
// bit 0 set while the channel sounds, bit 1 set while it is soloed. Mute toggles bit 0, Solo bit 1.
// While any channel of a row is soloed every Mute of that row is drawn in colour 0. UI thread only.
class MuteSoloMatrix : public UiBall {
public:
    static constexpr int MAX_CHANNELS = 6;
    static constexpr int32_t FIRST_ID = 1000;   // mutes: inputs, outputs; then solos: inputs, outputs
    static constexpr UiColor MUTED_COLOR = THEME_AMBER;
    static constexpr UiColor SOLO_COLOR = 0x0080E0;
    static constexpr int32_t SOUNDING = 1, SOLOED = 2;

    struct Look {
        bool latched;
        int32_t colorIndex;
        UiColor color;
    };

    // The word a press sends.
    static int32_t Pressed(int32_t word, bool solo) { return word ^ (solo ? SOLOED : SOUNDING); }
    static Look MuteLook(int32_t word, bool rowSoloed);
    static Look SoloLook(int32_t word);

    // Fills (x, y, width, height) of `page`: the "Inputs" panel over the "Outputs" panel, buttons
    // in screen order bound to `inWords` and `outWords` of `editor`'s group, labelled `labels`.
    // Without `inWords` the "Outputs" panel alone fills the rectangle.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* page, AlgoBall* editor,
                std::span<const int32_t> inWords, std::span<const int32_t> outWords,
                std::span<const char* const> labels);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void Refresh();

    ButtonBall& Mute(int row, int k) { return m_mute[static_cast<size_t>(row * MAX_CHANNELS + k)]; }
    ButtonBall& Solo(int row, int k) { return m_solo[static_cast<size_t>(row * MAX_CHANNELS + k)]; }

private:
    int32_t Word(int channel);
    // The channel (row * MAX_CHANNELS + k) of a button of this matrix; -1 for another ball.
    int ChannelOf(UiBall* sender) const;

    AlgoBall* m_editor = nullptr;
    int m_count = 0;
    int m_firstRow = 0;   // 1: outputs only
    std::array<int32_t, 2 * MAX_CHANNELS> m_words{};
    std::array<PanelBall, 2> m_panels;
    std::array<StaticBall, 2> m_titles;
    std::array<ButtonBall, 2 * MAX_CHANNELS> m_mute;
    std::array<ButtonBall, 2 * MAX_CHANNELS> m_solo;
    std::array<ParamLink, 2 * MAX_CHANNELS> m_links;
};
