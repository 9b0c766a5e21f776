/*
 * Shows one of two compressor sub-pages, one per channel, beneath a shared bypass button.
 * CreatePage binds the links and builds both sub-pages from the same layout, group and reader.
 * Activate switches between them, and UpdateChannelLabels fits their tabs to the channel mode
 * whenever the page is shown. Notify handles presses on the two tabs itself and passes other
 * messages on to the base class.
 */
#include "device/multiband/MultibandFiveBandPage.h"

#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiTheme.h"

MultibandFiveBandPage::MultibandFiveBandPage()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

MultibandFiveBandPage::~MultibandFiveBandPage() = default;

bool MultibandFiveBandPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                                       ParamGroupBase* group, ParamReader reader)
{
    if (!AddPage(id, "5Band", tabX, tabY, 4, 3, rect, editor))
        return false;
    m_reader = std::move(reader);
    if (!group)
        group = MultibandPanel::EditorGroup(editor);
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    // Bands lie five ids apart and the first three ids of each are linked: n = 9, k = 2 binds link
    // 29 to bandsA + 47. Link 30 is left for the DXP mode.
    for (int n = 0; n < 10; ++n)
        for (int k = 0; k < 3; ++k)
            m_links[static_cast<size_t>(3 * n + k)].Bind(param(m_layout.bandsA + 5 * n + k));
    m_links[30].Bind(param(m_layout.dxp));
    const int32_t w = rect.Width();
    const UiRect sub(10, 70, w, rect.Height());
    m_comp[0].SetLayout(m_layout);
    m_comp[1].SetLayout(m_layout);
    // The reader is passed as a copy, not moved, because the second sub-page and this page's own
    // UpdateChannelLabels need it too.
    bool ok = m_comp[0].CreatePage(1000, 20, 10, sub, this, group, m_reader);
    m_comp[0].Tab().SetTabColor(2, 0);
    ok = m_comp[1].CreatePage(1001, 76, 10, sub, this, group, m_reader) && ok;
    m_comp[1].Tab().SetTabColor(2, 0);
    Activate(0);
    ok = m_bypass.Create(param(m_layout.bypass), w - 60, 10, 4, this) && ok;
    m_bypass.SetTexts("Bypass", "Comp.", nullptr);
    m_bypass.SetColors(UiTheme::NO_COLOR, MultibandPanel::LIT_COLOR);
    return ok;
}

// `c` must be 0 or 1, as 1 - c indexes the other sub-page. That one is hidden before the chosen
// one is shown.
void MultibandFiveBandPage::Activate(int c)
{
    m_active = c;
    m_comp[static_cast<size_t>(1 - c)].SetActive(false);
    m_comp[static_cast<size_t>(c)].SetActive(true);
}

void MultibandFiveBandPage::UpdateChannelLabels()
{
    const int32_t m = MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM));
    const MultibandLabels::FiveBand labels = MultibandLabels::FiveBandFor(m, m_layout.monoLetters);
    // Done before the tabs are set, so that a mode that forces the first sub-page does not leave
    // the second one active.
    if (labels.forceFirst && m_active != 0)
        Activate(0);
    // A null text leaves the tab's present label in place.
    if (labels.tabA)
        m_comp[0].Tab().SetText(labels.tabA, true);
    if (labels.tabB)
        m_comp[1].Tab().SetText(labels.tabB, true);
    m_comp[0].UpdateChannelLabels();
    m_comp[1].UpdateChannelLabels();
    m_comp[0].ShowTab(true);
    m_comp[1].ShowTab(labels.secondShown);
}

bool MultibandFiveBandPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Neither this case nor the parameter change below returns, so both messages still reach the
    // base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateChannelLabels();
    // The ratio buttons follow the compressor mode, which one of the page's links reports.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_layout.steerFrom >= 0) {
        m_comp[0].UpdateChannelLabels();
        m_comp[1].UpdateChannelLabels();
    }
    if (code == NOTIFY_ACTIVATED && sender == &m_comp[0].Tab()) {
        Activate(0);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender == &m_comp[1].Tab()) {
        Activate(1);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
