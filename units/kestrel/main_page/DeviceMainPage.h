#pragma once
#include "ui/UiRect.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/main_page/InViewPanel.h"
#include "units/kestrel/main_page/MeterViewPanel.h"
#include "units/kestrel/main_page/OutViewPanel.h"
#include "units/kestrel/main_page/SpeakerViewPanel.h"

#include <array>
#include <cstdint>

// The Kestrel's monitoring page: the meter view (upper left), the speaker and dose view (upper
// right) and the input and output strips along the bottom. The page lays out the views and passes
// the upper views' page choice to the strips below them (channel labels on the second page).
// UI thread only.
class DeviceMainPage : public FlipPageBall {
public:
    struct Place {
        int32_t x, y, width, height;
    };
    enum Member : int32_t { BACKGROUND, DIVIDER, METER_VIEW, SPEAKER_VIEW, IN_VIEW, OUT_VIEW, MEMBERS };
    static constexpr int32_t TAB_COLOR = 3;
    static constexpr int32_t STRIP_HEIGHT = 75;

    DeviceMainPage() = default;
    ~DeviceMainPage() override;

    // The members' rectangles in a page of width w and height h.
    static Place PlaceOf(Member member, int32_t w, int32_t h);

    bool CreatePage(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                    UiBall* parent);
    // Page 1 of the meter view (index 0) or the speaker view (index 1) shows channel labels in the
    // strip below it; page 0 its name.
    void SetViewPage(int32_t index, int32_t page);
    int32_t GetViewPage(int32_t index) const { return m_viewPage[static_cast<size_t>(index & 1)]; }

    MeterViewPanel& MeterView() { return m_meterView; }
    SpeakerViewPanel& SpeakerViews() { return m_speakerView; }
    InViewPanel& InView() { return m_inView; }
    OutViewPanel& OutView() { return m_outView; }
    const StaticBall& Divider() const { return m_divider; }

private:
    PanelBall m_background;
    StaticBall m_divider;
    MeterViewPanel m_meterView;
    SpeakerViewPanel m_speakerView;
    InViewPanel m_inView;
    OutViewPanel m_outView;
    std::array<int32_t, 2> m_viewPage{};
};
