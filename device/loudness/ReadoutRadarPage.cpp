/*
 * Builds a radar page with the view on top and two half-width read-outs along the bottom, and
 * keeps the read-outs current. CreateReadoutPage makes the page first, because the view and
 * read-outs are created as its children, then binds the followed parameters. SetIdMap passes the
 * role ids on to the view and both read-outs. Notify runs RefreshReadouts when the page is
 * activated or reports a parameter change.
 */
#include "device/loudness/ReadoutRadarPage.h"

#include "device/AlgoBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/LongtermDescrViewPanel.h"
#include "device/loudness/RadarViewPanel.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

using namespace GaugeBase;

namespace {

constexpr UiColor WHITE = 0xFFFFFF;
constexpr int32_t LONGTERM_HEIGHT = 75;

}  // namespace

// Only addresses are kept here. When the view and read-outs are members of a derived page they are
// not constructed yet, so this body must not call them.
ReadoutRadarPage::ReadoutRadarPage(RadarViewPanel& view, LongtermDescrViewPanel& first,
                                   LongtermDescrViewPanel& second)
    : m_viewPanel(view), m_readoutPanels{&first, &second}
{
}

bool ReadoutRadarPage::CreateReadoutPage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                                         const int32_t (&linked)[LINKED])
{
    if (!GaugeBase::RadarMeterPage::CreatePage(id, tabX, tabY, rect, parent))
        return false;
    const int32_t w = rect.Width(), h = rect.Height();
    // The 85 is the top margin of 10 plus LONGTERM_HEIGHT: with h = 400 the view spans 10 to 325,
    // where the read-outs begin.
    bool ok = m_viewPanel.Create(10, 10, w - 10, h - 85, this);
    SetRadarView(&m_viewPanel);
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    // Create stands to the left of ok so that an earlier failure does not short-circuit it; the
    // remaining children are still attempted.
    ok = m_readoutPanels[0]->Create(10, h - LONGTERM_HEIGHT, w / 2 - 10, LONGTERM_HEIGHT, COLOR_NONE, 0,
                                    WORD_DESCRIPTOR_SELECT, this) && ok;
    ok = m_captions[0].CreateText(10, 5, w / 2 - 20, 14, "Consistency", font, 0, COLOR_TEXT, m_readoutPanels[0]) && ok;
    ok = m_readoutPanels[1]->Create(w / 2, h - LONGTERM_HEIGHT, w / 2, LONGTERM_HEIGHT, COLOR_NONE,
                                    LongtermDescrViewPanel::STYLE_LAMP_RIGHT, WORD_DESCRIPTOR_VALUE, this) && ok;
    ok = m_captions[1].CreateText(0, 5, w / 2 - 10, 14, "Center of Gravity", font, 2, COLOR_TEXT,
                                  m_readoutPanels[1]) && ok;
    for (StaticBall& caption : m_captions)
        caption.SetColor(WHITE);
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(FindAlgoBall(this));
    // Without an AlgoGaugeBaseBall editor each link is bound to null.
    for (int i = 0; i < LINKED; ++i)
        m_links[i].Bind(editor ? editor->OwnParam(linked[i]) : nullptr);
    return ok;
}

void ReadoutRadarPage::SetIdMap(const GaugeIdMap& map)
{
    GaugeBase::RadarMeterPage::SetIdMap(map);
    m_viewPanel.SetIdMap(map);
    const int descriptors[2] = {ROLE_DESCRIPTOR_1, ROLE_DESCRIPTOR_2};
    for (int i = 0; i < 2; ++i)
        m_readoutPanels[i]->SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[descriptors[i]], map[ROLE_UNIT_TYPE],
                                        map[ROLE_UNIT_GROUP]);
}

void ReadoutRadarPage::RefreshReadouts()
{
    for (int i = 0; i < 2; ++i) {
        RefreshReadoutValues(DescriptorId(i));
        FormatReadout(m_captions[i], DescriptorId(i));
    }
}

bool ReadoutRadarPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Activation continues to the base class after the refresh, while the page's own parameter
    // change ends here with true.
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this)
        RefreshReadouts();
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RefreshReadouts();
        return true;
    }
    return GaugeBase::RadarMeterPage::Notify(code, sender, argument);
}
