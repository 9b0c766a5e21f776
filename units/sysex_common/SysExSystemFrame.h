#pragma once
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MeterStrip.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <vector>

class SysExUnitBall;
class ParamWarnIndicator;

// The frame of a System-Exclusive unit's System page: the tab column at its left, the sub pages
// beside it behind the column's tabs (ids 1000 up, in the order they are added), and the meters a
// family shows at its right. Sub pages that colour their tab by a state make the System tab
// follow them: red wins over amber, else the plain face. UI thread only.
class SysExSystemFrame : public FlipPageBall {
public:
    static constexpr int32_t FIRST_SUB_PAGE = 1000;
    static constexpr int32_t LEFT_COLUMN_WIDTH = 60;
    static constexpr int32_t SUB_PAGE_LEFT = 62;
    static constexpr int32_t SUB_PAGE_RIGHT = 514;
    static constexpr int32_t SUB_TAB_X = 4;
    static constexpr int32_t SUB_TAB_TOP = 8;
    static constexpr int32_t SUB_TAB_STEP = 56;
    static constexpr int32_t COLOR_EXPLICIT = 999;
    static constexpr UiColor RED = THEME_RED;
    static constexpr UiColor AMBER = THEME_AMBER;
    static constexpr UiColor NO_LOCK_LAMP = THEME_BRIGHT_RED;

    SysExSystemFrame();
    ~SysExSystemFrame() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Shows the sub page of the tab `id`; a shown one stays, an unknown id changes nothing.
    void ShowSubPage(int32_t id);
    FlipPageBall* SubPage(int32_t id) const;
    MeterSection& GetMeters() { return m_meters; }

    // The tab's colour for a state: red, amber, or the face colour without an explicit colour.
    static void ColorTab(FlipPageBall& page, UiColor color);
    // The clock lamp and `page`'s tab by the unit's clock status: no lock (0) red, the internal
    // clock (4) amber where the family says so, else plain; then the System tab follows.
    static void ShowClockStatus(FlipPageBall& page, ParamWarnIndicator* lamp, int32_t status, bool amberAtFour);
    // The height the sub pages' keypads cover: the root's, else the ball's own.
    static int32_t RootHeight(UiBall* ball);

protected:
    // The page under "System" with its tab column; the sub pages' rectangle follows.
    bool CreateFrame(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                     SysExUnitBall* device);
    UiRect SubPageRect() const;
    static int32_t SubTabY(size_t index) { return SUB_TAB_TOP + SUB_TAB_STEP * static_cast<int32_t>(index); }
    // Adds the next sub page (made already); `coloursSystem` when its tab colour travels up.
    void AddSubPage(FlipPageBall& page, bool coloursSystem);
    // The centred four-meter section (each meter also reading the one four ids higher) at the right
    // edge, from `top` to 5 pixels above the page's bottom.
    bool CreateMeters(int32_t type, uint8_t kind, const char* title, int32_t top, const std::array<const char*, 4>& labels);
    // The overload lamp above the first two meters.
    bool CreateOverloadLamp(SysExUnitBall* device);
    // The Wren's and the Finch's input and output meters with the overload lamp.
    bool CreateLevelMeters(SysExUnitBall* device);
    // The first sub page shown; false logs that a part of the page could not be made.
    bool FinishFrame(bool ok, const char* who);

private:
    PanelBall m_leftColumn;
    std::vector<FlipPageBall*> m_pages;   // the sub pages, owned by the family's page
    std::vector<bool> m_colourSources;
    CenterScaleMeterSection m_meters;
    MeterStrip m_lamp;
};
