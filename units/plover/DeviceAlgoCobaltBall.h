#pragma once
#include "device/avocet/AvocetTableEditorBall.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <array>
#include <cstdint>

// The editor of a Plover processing engine (1 or 2) that runs the Cobalt level control: the
// "Main", "ALC" and "Limit" pages, the meter column (input source lamps, the main or auxiliary
// input's level panel as meter 26 selects, the limiter) and the ALC gain row under the ALC and
// Limit pages. While the unit's remote control has the engine's loudness stage off, the Loudn.
// Correct field gives way to "Off (Rem)" and no fader takes it. UI thread only.
class DeviceAlgoCobaltBall : public AvocetTableEditorBall {
public:
    static constexpr int MAIN = 0, ALC = 1, LIMIT = 2;
    static constexpr int32_t INPUT_SOURCE_METER = 26;
    static constexpr UiColor REMOTE_COLOR = 0xFF4632;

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

private:
    void ShowCobaltPage(int k);
    // The level panel of the input meter 26 names: below 2 the main input, else the auxiliary.
    void UpdateInputView();
    // The Loudn. Correct field or its "Off (Rem)" indicator, by the remote flags.
    void UpdateRemoteState();
    // Follows 2090 once the unit is known to have the SDI board, then reads the remote state.
    void OnMainShown();

    std::array<StaticBall, 3> m_labels;
    std::array<MeterStrip, 2> m_sources;
    std::array<CenterScaleMeterSection, 2> m_levels;
    MeterSection m_limiter;
    MeterSection m_gainRow;
    StaticWarnIndicator m_remoteOff;
    uint32_t m_sourceStamp = 0;
    int m_shown = MAIN;
};
