/*
 * Builds the System page from a tab column, sub pages and meters, and handles two notifications:
 * an activated tab switches the sub page, and a tab colour change recolours the page's own tab.
 * CreateFrame must come first, since it empties the sub page list; AddSubPage then registers
 * pages, and FinishFrame comes last to show the first of them. m_pages and m_colourSources run in
 * parallel, and a tab's id minus 1000 is the index into both.
 */
#include "units/sysex_common/SysExSystemFrame.h"

#include "device/DeviceHost.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "units/sysex_common/SysExUnitBall.h"

namespace {

constexpr int32_t METER_WIDTH = 125;
constexpr int32_t METER_BOTTOM = 5;
constexpr int32_t LEVEL_TOP = 10;
constexpr int32_t LAMP_SIZE = 13;
constexpr int32_t LAMP_ABOVE = 16;
constexpr int32_t LAMP_SCALE = 2000;
constexpr uint8_t LAMP_FLOOR = 64;
constexpr int32_t STRIP_WIDTH = 10, STRIP_TOP = 30, STRIP_EXTRA = 5;
constexpr int32_t SECONDARY_OFFSET = 4;

}  // namespace

SysExSystemFrame::SysExSystemFrame() = default;
SysExSystemFrame::~SysExSystemFrame() = default;

void SysExSystemFrame::ColorTab(FlipPageBall& page, UiColor color)
{
    // Any other colour, NO_COLOR among them, puts the tab back on the face colour index, which is
    // how Notify recognises a tab with no state to pass on.
    if (color == RED || color == AMBER)
        page.SetButtonColor(COLOR_EXPLICIT, color);
    else
        page.SetButtonColor(COLOR_FACE, UiTheme::NO_COLOR);
}

void SysExSystemFrame::ShowClockStatus(FlipPageBall& page, ParamWarnIndicator* lamp, int32_t status, bool amberAtFour)
{
    UiTheme* theme = UiTheme::Current();
    UiColor lampColor = theme ? theme->Color(COLOR_INSET) : 0;
    UiColor tab = UiTheme::NO_COLOR;
    if (status == 0) {
        lampColor = NO_LOCK_LAMP;
        tab = RED;
    } else if (status == 4 && amberAtFour) {
        lampColor = AMBER;
        tab = AMBER;
    }
    if (lamp)
        lamp->SetIndicatorColor(lampColor);
    // The tab is coloured before the notify goes out, because the frame's handler reads the colour
    // back from the tabs. A null lamp does not stop either step.
    ColorTab(page, tab);
    page.SendNotify(NOTIFY_TAB_COLOR, 0);
}

int32_t SysExSystemFrame::RootHeight(UiBall* ball)
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->GetRootHeight() : ball->Height();
}

bool SysExSystemFrame::CreateFrame(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                   SysExUnitBall* device)
{
    if (!device)
        return false;
    m_pages.clear();
    m_colourSources.clear();
    bool ok = AddPage(id, "System", tabX, tabY, tabStyle, COLOR_FACE, rect, device);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    // `&=` does not short-circuit: the column is created even when AddPage failed, and that
    // failure is still returned.
    ok &= m_leftColumn.Create(0, 0, LEFT_COLUMN_WIDTH, Height(), COLOR_FACE, PanelBall::BORDER_BOTTOM, this);
    return ok;
}

UiRect SysExSystemFrame::SubPageRect() const
{
    return UiRect(SUB_PAGE_LEFT, 0, SUB_PAGE_RIGHT, Height());
}

void SysExSystemFrame::AddSubPage(FlipPageBall& page, bool coloursSystem)
{
    m_pages.push_back(&page);
    m_colourSources.push_back(coloursSystem);
}

bool SysExSystemFrame::CreateMeters(int32_t type, uint8_t kind, const char* title, int32_t top,
                                    const std::array<const char*, 4>& labels)
{
    // Built as a child of this page: the tabs sit in its left column, the sub pages beside it.
    bool ok = m_meters.CreateWide(type, kind, title, Width() - METER_WIDTH, top, METER_WIDTH, Height() - top - METER_BOTTOM,
                                  this);
    // The loop index is the meter's id, so the order of the labels decides which value a strip
    // shows. A null label still adds its strip. The strips are added before they are centred
    // around the scale.
    for (size_t i = 0; i < labels.size(); ++i)
        m_meters.AddMeter(labels[i], static_cast<uint8_t>(i), STRIP_WIDTH, STRIP_TOP, STRIP_EXTRA);
    m_meters.SetSecondaryMeter(true, SECONDARY_OFFSET);
    m_meters.CenterMetersAroundScale();
    return ok;
}

bool SysExSystemFrame::CreateOverloadLamp(SysExUnitBall* device)
{
    // The lamp takes its place from the strips, so the meters must be made first; without a first
    // strip no lamp is made.
    MeterStrip* first = m_meters.Strip(0);
    if (!first)
        return false;
    const MeterStrip* second = m_meters.Strip(1);
    const int32_t left = first->GetRect().left;
    const int32_t right = second ? second->GetRect().right : first->GetRect().right;
    // Centred over the span of the first two strips: with left 20 and right 43 the lamp starts at
    // (63 - 13) / 2 = 25 and ends at 38, leaving 5 pixels on both sides. The lamp is a child of
    // the meter section, so the strips' coordinates serve unchanged.
    const bool ok = m_lamp.Create(device, MeterStrip::TYPE_LAMP, 3, 0, nullptr, (left + right - LAMP_SIZE) / 2,
                                  first->GetRect().top - LAMP_ABOVE, LAMP_SIZE, LAMP_SIZE, &m_meters);
    m_lamp.SetLamp(MeterStrip::DEFAULT_LAMP, COLOR_TEXT);
    m_lamp.SetBrightness(LAMP_SCALE, LAMP_FLOOR);
    return ok;
}

bool SysExSystemFrame::CreateLevelMeters(SysExUnitBall* device)
{
    bool ok = CreateMeters(MeterStrip::TYPE_LEVEL_SEGMENTS, 1, "  Input            Output", LEVEL_TOP,
                           {nullptr, nullptr, "L", "R"});
    ok &= CreateOverloadLamp(device);
    return ok;
}

bool SysExSystemFrame::FinishFrame(bool ok, const char* who)
{
    // Done even when `ok` is false, so a partly made frame still shows its first sub page.
    if (!m_pages.empty())
        m_pages.front()->SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: %s::CreatePage(): a part of the page could not be made", who);
    return ok;
}

FlipPageBall* SysExSystemFrame::SubPage(int32_t id) const
{
    // Id 1000 gives index 0. A lower id gives a negative index, which must be refused before the
    // cast to size_t.
    const int32_t index = id - FIRST_SUB_PAGE;
    if (index < 0 || index >= static_cast<int32_t>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

void SysExSystemFrame::ShowSubPage(int32_t id)
{
    FlipPageBall* page = SubPage(id);
    if (!page || page->IsVisible())
        return;
    // All pages are switched off first, so it does not matter which one was shown before.
    for (FlipPageBall* p : m_pages)
        p->SetActive(false);
    page->SetActive(true);
}

bool SysExSystemFrame::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // The id alone does not prove the source, as another child may carry the same number; the
        // sender must also be that page's own tab.
        if (FlipPageBall* page = SubPage(sender->GetId()); page && sender == &page->Tab()) {
            ShowSubPage(sender->GetId());
            return true;
        }
    }
    if (code == NOTIFY_TAB_COLOR) {
        UiColor color = UiTheme::NO_COLOR;
        // Red wins in whatever order the tabs come, as amber is taken only while no red was found:
        // amber, red, amber gives red. With no coloured source left, NO_COLOR resets the System
        // tab to its face.
        for (size_t i = 0; i < m_pages.size(); ++i) {
            const ButtonBall& tab = m_pages[i]->Tab();
            if (!m_colourSources[i] || tab.ColorIndex() != COLOR_EXPLICIT)
                continue;
            if (tab.ExplicitColor() == RED)
                color = RED;
            else if (tab.ExplicitColor() == AMBER && color != RED)
                color = AMBER;
        }
        ColorTab(*this, color);
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}
