/*
 * Provides the building blocks of a "Setup" page: CreatePage adds the page, CreateGroup puts a
 * captioned inset panel on it, and CreateRadarGroup fills group 0 with six parameter fields.
 */
#include "device/loudness/SetupPage.h"

#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/GaugeTheme.h"
#include "ui/ThemeWords.h"

#include <iterator>

namespace GaugeBase {

SetupPage::SetupPage() = default;
SetupPage::~SetupPage() = default;

bool SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    return AddPage(id, "Setup", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
}

// The index i pairs a panel with its caption, so each group needs its own; CreateRadarGroup takes
// 0.
bool SetupPage::CreateGroup(int i, const char* caption, int32_t x, int32_t y, int32_t width, int32_t height)
{
    bool ok = m_panels[i].Create(x, y, width, height, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    ok = m_captions[i].CreateText(10, 5, width - 20, 24, caption, GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_TOP_LEFT,
                                  COLOR_TEXT, &m_panels[i]) && ok;
    return ok;
}

bool SetupPage::CreateRadarGroup(int32_t width)
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(FindAlgoBall(this));
    bool ok = CreateGroup(0, "Radar Page", 10, 10, width - 10, 160);
    // Three columns by two rows: a field width of 105 plus a gap of 10 gives the x steps 10, 125,
    // 240. The last column ends at 345, so the panel, width - 10 wide, holds it from a width of
    // 355.
    const struct { int role; int32_t x, y; } fields[] = {
        {ROLE_MOMENTARY_RANGE, 10, 35}, {ROLE_RADAR_SPEED, 125, 35},     {ROLE_RADAR_RESOLUTION, 240, 35},
        {ROLE_LOW_LEVEL, 10, 95},       {ROLE_ALERT_INDICATOR, 125, 95}, {ROLE_PEAK_INDICATOR, 240, 95},
    };
    for (size_t i = 0; i < std::size(fields); ++i)
        ok = m_fields[i].Create(editor ? editor->RoleParam(fields[i].role) : nullptr, fields[i].x, fields[i].y, 105,
                                &m_panels[0]) && ok;
    return ok;
}

}  // namespace GaugeBase
