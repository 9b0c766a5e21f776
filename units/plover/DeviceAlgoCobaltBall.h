#pragma once
#include "device/avocet/AvocetTableEditorBall.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <array>
#include <cstdint>
#include <span>

// The editor of a Plover processing engine (1 or 2) that runs the Cobalt level control: the
// "Main", "ALC" and "Limit" pages, the meter column (input source lamps, the main or auxiliary
// input's level panel as meter 26 selects, the limiter) and the ALC gain row under the ALC and
// Limit pages. While the unit's remote control has the engine's loudness stage off, the Loudn.
// Correct field gives way to "Off (Rem)" and no fader takes it. The Kyanite editor is the same body
// with its own record and places (Layout). UI thread only.
class DeviceAlgoCobaltBall : public AvocetTableEditorBall {
public:
    static constexpr int MAIN = 0, ALC = 1, LIMIT = 2;
    static constexpr int32_t INPUT_SOURCE_METER = 26;
    static constexpr UiColor REMOTE_COLOR = THEME_BLUE;

    // Engine 0 or 1; the record's ids are offsets from the engine's id base.
    explicit DeviceAlgoCobaltBall(int32_t engine);
    ~DeviceAlgoCobaltBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    // Whether the loudness correction of `engine` is off by the GPI state `gpi` (2043) alone.
    static bool LoudnessOffByGpi(int32_t gpi, int32_t engine);

    int ShownPage() const { return m_shown; }
    bool IsAuxInputShown() const { return m_levels[1].IsVisible(); }
    bool IsGainRowShown() const { return m_gainRow.IsVisible(); }
    bool IsRemoteOffShown() const { return m_remoteOff.IsVisible(); }

    // What the Plover's processing editors place differently around the same body.
    struct Label {
        const char* text;
        int32_t x, y;   // x from the editor's right edge
    };
    struct Layout {
        uint8_t group;
        int32_t loudnCorrect;           // the offset of Loudn. Correct
        std::span<const Label> labels;
        int32_t sourceX;                // the input source lamps, from the right edge, at the last two labels' y
        int32_t levelX, levelY, levelWidth, levelBottom;   // x from the right edge, height to the bottom
        int32_t limiterX, limiterY;
        const char* gainLabel;
        uint32_t gainRowPages;          // a bit per page that shows the gain row
        int firstPage;                  // shown after Attach
    };

protected:
    DeviceAlgoCobaltBall(int32_t engine, const AlgoEditorRecord& record, const Layout& layout);

    void ShowEditorPage(int k);
    // The Loudn. Correct field or its "Off (Rem)" indicator, by the remote flags; a subclass adds its own.
    virtual void UpdateRemoteState();

private:
    // The level panel of the input meter 26 names: below 2 the main input, else the auxiliary.
    void UpdateInputView();
    // Follows 2090 once the unit is known to have the SDI board, then reads the remote state.
    void OnMainShown();
    bool IsLoudnCorrect(const ParamAddress& address) const;
    bool ShowsGainRow(int k) const { return k >= 0 && (m_layout.gainRowPages >> k & 1U) != 0; }

    const Layout& m_layout;
    std::array<StaticBall, 3> m_labels;
    std::array<MeterStrip, 2> m_sources;
    std::array<CenterScaleMeterSection, 2> m_levels;
    MeterSection m_limiter;
    MeterSection m_gainRow;
    StaticWarnIndicator m_remoteOff;
    uint32_t m_sourceStamp = 0;
    int m_shown = MAIN;
};
