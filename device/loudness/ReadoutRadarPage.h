#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/RadarMeterPage.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

namespace GaugeBase {
class LongtermDescrViewPanel;
class RadarViewPanel;
}  // namespace GaugeBase

// The radar page of the editors with two long-term read-outs under the view, "Consistency" on
// descriptor 1 and "Center of Gravity" on descriptor 2 (Zoisite, Egret). The concrete page owns
// the view and the read-outs and names the six parameters of its group the page follows.
class ReadoutRadarPage : public GaugeBase::RadarMeterPage {
public:
    static constexpr int LINKED = 6;   // descriptor 1 and 2, loudness std, sliding, max, unit

    ReadoutRadarPage(GaugeBase::RadarViewPanel& view, GaugeBase::LongtermDescrViewPanel& first,
                     GaugeBase::LongtermDescrViewPanel& second);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SetIdMap(const GaugeBase::GaugeIdMap& map) override;
    StaticBall& ReadoutCaption(int i) { return m_captions[i]; }
    void RefreshReadouts();

protected:
    // The view above, the two read-outs below; `linked` are ids of the editor's own group.
    bool CreateReadoutPage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                           const int32_t (&linked)[LINKED]);

private:
    GaugeBase::RadarViewPanel& m_viewPanel;
    GaugeBase::LongtermDescrViewPanel* m_readoutPanels[2];
};
