#pragma once
#include "device/meters/MeterStrip.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/main_page/KestrelStripPanel.h"

#include <array>
#include <cstdint>

// The main page's input strip: the selected source's name (or channel labels), its eight channel
// meters and the two optional bargraphs (stereo deviation, centre ratio). UI thread only.
class InViewPanel : public KestrelStripPanel {
public:
    enum Bargraph : int32_t { UPPER_DEVIATION, UPPER_CENTER, LOWER_DEVIATION, LOWER_CENTER, BARGRAPHS };

    InViewPanel() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateTitle();
    void ShowChannelLabels(bool on);
    void UpdateMeterIds();
    void UpdateBargraphs();

    const StaticBall& BargraphImage(int n) const { return m_images[static_cast<size_t>(n)]; }
    const MeterStrip& BargraphStrip(Bargraph b) const { return m_strips[static_cast<size_t>(b)]; }
    const StaticBall& Caption(Bargraph b) const { return m_captions[static_cast<size_t>(b)]; }
    const StaticBall& ScaleEnd(Bargraph b, int n) const { return m_ends[static_cast<size_t>(b * 2 + n)]; }

private:
    std::array<ImageBuffer, 3> m_imageBuffers;
    std::array<StaticBall, 3> m_images;
    std::array<MeterStrip, BARGRAPHS> m_strips;
    std::array<StaticBall, BARGRAPHS> m_captions;
    std::array<StaticBall, BARGRAPHS * 2> m_ends;
    bool m_labelMode = false;
};
