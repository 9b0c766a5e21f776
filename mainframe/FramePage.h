#pragma once
#include "device/meters/MeterStrip.h"
#include "mainframe/PageE1to4.h"
#include "mainframe/RoutingPage.h"
#include "mainframe/SystemPage.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

class CondorBall;

// The frame's page: error and warning lamps on its tab, and in its left column the tabs of the
// routing page, the engine overview and the system page plus the clip-reset button, which is
// shown while the "StickyClip" setting is on. Opens on the routing page. UI thread only.
class FramePage : public FlipPageBall {
public:
    static constexpr int32_t ID_ROUTING = 1000;
    static constexpr int32_t ID_OVERVIEW = 1001;
    static constexpr int32_t ID_SYSTEM = 1002;
    static constexpr int32_t ID_CLIP_RESET = 1003;
    static constexpr int32_t LEFT_COLUMN_WIDTH = 60;

    FramePage() = default;

    bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, CondorBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // Shows one of the three sub-pages (nothing when it is already shown).
    void ShowSubPage(int32_t id);

    RoutingPage& GetRoutingPage() { return m_routing; }
    PageE1to4& GetOverview() { return m_overview; }
    SystemPage& GetSystemPage() { return m_system; }
    ButtonBall& GetClipResetButton() { return m_clipReset; }

private:
    FlipPageBall* SubPage(int32_t id);
    void FollowStickyClip();

    CondorBall* m_device = nullptr;
    MeterStrip m_errorLamp;
    MeterStrip m_warningLamp;
    PanelBall m_leftColumn;
    RoutingPage m_routing;
    PageE1to4 m_overview;
    SystemPage m_system;
    ButtonBall m_clipReset;
};
