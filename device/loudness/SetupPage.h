#pragma once
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

namespace GaugeBase {

// The "Setup" page shell of a loudness-meter editor: it owns the widgets the concrete page places.
class SetupPage : public FlipPageBall {
public:
    static constexpr int GROUPS = 5;
    static constexpr int FIELDS = 13;
    static constexpr int BUTTONS = 4;

    SetupPage();
    ~SetupPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);

    PanelBall& GroupPanel(int i) { return m_panels[i]; }
    StaticBall& GroupCaption(int i) { return m_captions[i]; }
    ParamField& Field(int i) { return m_fields[i]; }

protected:
    // Group panel `i` with its caption.
    bool CreateGroup(int i, const char* caption, int32_t x, int32_t y, int32_t width, int32_t height);
    // Group 0 "Radar Page": momentary range, radar speed and resolution, low level, alert and peak
    // indicators (fields 0..5), by the editor's role map.
    bool CreateRadarGroup(int32_t width);

    PanelBall m_panels[GROUPS];
    StaticBall m_captions[GROUPS];
    ParamField m_fields[FIELDS];
    ParamButton m_buttons[BUTTONS];
    ButtonBall m_button;
    ParamLink m_link;
};

}  // namespace GaugeBase
