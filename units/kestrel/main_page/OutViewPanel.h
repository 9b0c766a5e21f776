#pragma once
#include "device/meters/MeterStrip.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/main_page/KestrelStripPanel.h"

#include <array>
#include <cstdint>

// The main page's output strip: the selected speaker set's name (or its channel labels), its
// channel meters, the monitor level (relative, or absolute in dB SPL), the cut state and six
// status lamps. UI thread only.
class OutViewPanel : public KestrelStripPanel {
public:
    static constexpr int32_t STATUS_LAMPS = 6;

    OutViewPanel() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void RedrawMeters();
    void UpdateTitle();
    void ShowChannelLabels(bool on);
    void UpdateMeterIds();
    void UpdateFaderText();

    const StaticBall& FaderCaption() const { return m_faderCaption; }
    const StaticBall& LevelText() const { return m_level; }
    const StaticBall& CutText() const { return m_cut; }
    const StaticBall& CutBox() const { return m_cutBox; }
    const MeterStrip& StatusLamp(int n) const { return m_lamps[static_cast<size_t>(n)]; }

private:
    int32_t SelectedSet();
    int32_t SetFormat(int32_t set);

    StaticBall m_faderCaption;
    StaticBall m_level;
    StaticBall m_cut;
    StaticBall m_cutBox;
    std::array<StaticBall, STATUS_LAMPS> m_lampLabels;
    std::array<MeterStrip, STATUS_LAMPS> m_lamps;
    bool m_labelMode = false;
};
