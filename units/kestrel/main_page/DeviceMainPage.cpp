/*
 * Lays out the monitoring page and switches the strips' labels. CreatePage adds the page, takes
 * its size and asks PlaceOf for each rectangle, so the geometry sits in one static function that
 * needs no page. The background is made first because the other members lie on it. SetViewPage
 * records the choice for one side and passes it to the strip below.
 */
#include "units/kestrel/main_page/DeviceMainPage.h"

#include "ui/ThemeWords.h"

namespace {

constexpr UiColor BLACK = 0x000000, DIVIDER_GREY = 0x484848;

}  // namespace

DeviceMainPage::~DeviceMainPage()
{
    // The views go before the background they lie on, in the reverse order of their making.
    m_outView.Detach();
    m_inView.Detach();
    m_speakerView.Detach();
    m_meterView.Detach();
    m_divider.Detach();
    m_background.Detach();
}

// For a 600 by 400 page the divider is at x 300, the meter view covers 0 to 298 and the speaker
// view 301 to 598, both 323 high. The strips start at y 323 and end at 398, which leaves 2 free at
// the bottom.
DeviceMainPage::Place DeviceMainPage::PlaceOf(Member member, int32_t w, int32_t h)
{
    const int32_t half = w / 2;
    switch (member) {
    case BACKGROUND: return {0, 0, w, h};
    case DIVIDER: return {half, 2, 1, h - 5};
    case METER_VIEW: return {0, 0, half - 1, h - 77};
    case SPEAKER_VIEW: return {half + 1, 0, half - 2, h - 77};
    case IN_VIEW: return {3, h - 77, half - 6, STRIP_HEIGHT};
    case OUT_VIEW: return {half + 4, h - 77, half - 7, STRIP_HEIGHT};
    default: return {0, 0, 0, 0};
    }
}

bool DeviceMainPage::CreatePage(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                const UiRect& page, UiBall* parent)
{
    bool ok = AddPage(id, tabText, tabX, tabY, tabStyle, TAB_COLOR, page, parent);
    // The size is read after AddPage, which gives the page its rectangle.
    const int32_t w = Width(), h = Height();
    const auto at = [w, h](Member m) { return PlaceOf(m, w, h); };
    Place p = at(BACKGROUND);
    // Here and below Create stands left of the &&, so a failure does not stop the remaining
    // members from being made.
    ok = m_background.Create(p.x, p.y, p.width, p.height, COLOR_INSET, 0, this) && ok;
    m_background.SetColor(BLACK);
    p = at(DIVIDER);
    ok = m_divider.Create(p.x, p.y, p.width, p.height, COLOR_INSET, this) && ok;
    m_divider.SetColor(DIVIDER_GREY);
    p = at(METER_VIEW);
    ok = m_meterView.Create(p.x, p.y, p.width, p.height, COLOR_INSET, 0, this) && ok;
    p = at(SPEAKER_VIEW);
    ok = m_speakerView.Create(p.x, p.y, p.width, p.height, COLOR_INSET, 0, this, this) && ok;
    p = at(IN_VIEW);
    ok = m_inView.Create(p.x, p.y, p.width, p.height, COLOR_INSET, 0, this) && ok;
    p = at(OUT_VIEW);
    ok = m_outView.Create(p.x, p.y, p.width, p.height, COLOR_INSET, 0, this) && ok;
    // Called once the strips exist, so both sides start on page 0 without channel labels.
    SetViewPage(0, 0);
    SetViewPage(1, 0);
    return ok;
}

void DeviceMainPage::SetViewPage(int32_t index, int32_t page)
{
    // Other indexes are ignored here, whereas GetViewPage folds them to 0 or 1.
    if (index < 0 || index > 1)
        return;
    m_viewPage[static_cast<size_t>(index)] = page;
    if (index == 0)
        m_inView.ShowChannelLabels(page == 1);
    else
        m_outView.ShowChannelLabels(page == 1);
}
