#pragma once
#include "device/meters/MeterSection.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/KestrelViewLinks.h"
#include "units/kestrel/main_page/MeterLabelPanel.h"
#include "units/kestrel/main_page/StripMeterIds.h"

#include <cstdint>

// What the main page's input and output strips share: the grey panel, the title (or the channel
// labels in its place) and sixteen narrow meters of which the first ones show a bar. UI thread only.
class KestrelStripPanel : public PanelBall {
public:
    KestrelStripPanel();

    // The panel, its title and its meter section titled `meters`; the label panel at `labels`.
    bool CreateStrip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                     UiBall* parent, const char* meters, const UiRect& labels);

    const StaticBall& Title() const { return m_title; }
    const MeterLabelPanel& Labels() const { return m_labels; }
    const MeterSection& Meters() const { return m_meters; }

protected:
    // The meters read `ids`; the first `ids.count` show their bar.
    void SetStripIds(const kestrel::StripIds& ids);
    // The label mode: labels shown and the title hidden, or the reverse.
    void ShowLabelsOrTitle(bool labels);
    // The title's text; redrawn only when it changes (the views set it on each change of their links).
    void SetTitle(const char* text);
    int32_t Value(uint8_t type, int32_t id) { return KestrelViewLinks::Value(this, type, id); }

    KestrelViewLinks m_links;
    StaticBall m_title;
    MeterLabelPanel m_labels;
    MeterSection m_meters;
};
