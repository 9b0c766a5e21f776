/*
 * Connects a multiband editor's EQ parameters to a response view and to the faders. CreatePage
 * binds the controls and gives the view readers that go back through the page; from then on button
 * presses, sub-page changes and parameter changes arrive in Notify. The editor holds the fader
 * sub-page and the band buttons mirror it, while the selected channel is held here and passed on
 * to the view.
 */
#include "device/multiband/MultibandEqPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiTheme.h"
#include "ui/ThemeWords.h"

namespace {

// Word, position, button id and fader sub-page share one index: "Type" is k = 2, x 122, id 1002,
// sub-page 2. The step is 56, but 66 from "Type" to "Lo", which leaves a gap before the last two.
constexpr const char* BAND_WORDS[] = {"Freq", "Gain", "Type", "Lo", "Hi"};
constexpr int32_t BAND_X[] = {10, 66, 122, 188, 244};
// Faders 1 and 4 carry parameters that follow a band's filter class.
constexpr uint32_t FILTER_FADERS = 18;

}  // namespace

MultibandEqPage::MultibandEqPage()
{
    for (ParamLink& link : m_filterLinks) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

MultibandEqPage::~MultibandEqPage() = default;

bool MultibandEqPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                                 ParamGroupBase* group, ParamReader reader)
{
    if (!AddPage(id, "EQ", tabX, tabY, 4, 3, rect, editor))
        return false;
    m_reader = std::move(reader);
    if (!group)
        group = MultibandPanel::EditorGroup(editor);
    m_view.SetReader([this](int32_t param) { return Read(param); });
    // The group can still be null when the editor has none; the controls are then created but
    // bound to nothing.
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    for (size_t k = 0; k < m_filterLinks.size(); ++k)
        m_filterLinks[k].Bind(m_layout.filters[k] < 0 ? nullptr : param(m_layout.filters[k]));
    if (!m_layout.bands.empty()) {
        // The copied span still points at the layout's array, so that array must live as long as
        // the view. Channel B's ids lie 16 above channel A's.
        const std::span<const MultibandEqView::CombinedBand> bands = m_layout.bands;
        m_view.SetChannelBandSource(
            [this, bands](int32_t channel) {
                return MultibandEqView::BuildCombined([this](int32_t p) { return Read(p); }, bands, 16 * channel);
            },
            [this] { return Read(MultibandLabels::CHANNEL_MODE_PARAM) != 0; });
    }
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    // Each later call stands before "&& ok", so a failure does not keep the remaining controls
    // from being created. A panel is created ahead of the view or buttons that take it as their
    // parent.
    bool ok = m_upper.Create(10, 10, w - 10, h - 80, 4, 0, "EQ", this);
    ok = m_bypass.Create(param(m_layout.bypass), w - 70, 10, 4, this) && ok;
    m_bypass.SetTexts("Bypass", "EQ", nullptr);
    m_bypass.SetColors(UiTheme::NO_COLOR, MultibandPanel::LIT_COLOR);
    ok = m_view.Create(10, 70, w - 10 - 20, h - 80 - 80, &m_upper.Panel(), group, m_layout.bypass,
                       m_layout.viewLinks) && ok;
    ok = m_lower.Create(10, h - 65, w - 10, 65, 2, 8, nullptr, this) && ok;
    UiBall* lower = &m_lower.Panel();
    for (int k = 0; k < 5; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BAND_BUTTON + k, BAND_WORDS[k], BAND_X[k], 5, 4, 1, lower) && ok;
    ok = m_buttons[5].Create(SELECT_BUTTON, "Select", w - 10 - 60, 65 - 60, 4, 3, lower) && ok;
    return ok;
}

int32_t MultibandEqPage::FaderSubPage()
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->m_FaderSubPage : -1;
}

void MultibandEqPage::UpdateChannelLabels()
{
    const int32_t m = MultibandLabels::HeldMode(Read(MultibandLabels::CHANNEL_MODE_PARAM));
    if (m == 0) {
        // Mode 0 hides the Select button, so the selection returns to channel A; otherwise the
        // page could stay on B with no button to leave it.
        m_selected = false;
        m_view.SetSelectedChannel(0);
        for (int k = 0; k < 5; ++k)
            m_buttons[static_cast<size_t>(k)].SetTexts(BAND_WORDS[k], nullptr, nullptr);
        m_buttons[5].SetVisible(false);
        return;
    }
    const char* letter = MultibandLabels::ChannelLetter(m, SelectedChannel());
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetTexts(letter, BAND_WORDS[k], nullptr);
    m_buttons[5].SetTexts("Select", MultibandLabels::EqSelectLine(m), nullptr);
    m_buttons[5].SetVisible(true);
}

void MultibandEqPage::UpdateBandButtons()
{
    // A sub-page of -1, also the answer without an editor, equals no k and leaves the five buttons
    // unselected.
    const int32_t sub = FaderSubPage();
    for (int k = 0; k < 5; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(sub == k);
}

bool MultibandEqPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoBall* editor = FindAlgoBall(this);
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0) {
            UpdateChannelLabels();
            UpdateBandButtons();
        } else if (editor) {
            editor->SetFaderSubPage(-1);
        }
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        UpdateBandButtons();
        break;
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetId() >= FIRST_BAND_BUTTON && sender->GetId() < SELECT_BUTTON) {
            const int32_t next = MultibandLabels::EqFaderSubPage(sender->GetId(), FaderSubPage());
            // An answer below -1 leaves the sub-page as it is, and the press still counts as
            // handled.
            if (editor && next >= -1)
                editor->SetFaderSubPage(next);
            return true;
        }
        if (sender == &m_buttons[5]) {
            // The flip comes first because the calls after it work from the new channel, the
            // faders included, since the editor reads SelectedChannel for them.
            m_selected = !m_selected;
            m_view.SetSelectedChannel(SelectedChannel());
            UpdateChannelLabels();
            MultibandPanel::UpdateFaders(this, DeviceBaseBall::ALL_FADERS);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateChannelLabels();
            // The faders of frequencies and gains follow the new filter class at once; a fader
            // that carries a filter itself is left alone.
            if (AlgoBall* algo = m_layout.refaderOnFilter ? FindAlgoBall(this) : nullptr)
                algo->UpdateFadersNotShowing(m_layout.filters);
            return true;
        }
        if (sender == &m_view && !m_layout.refaderOnFilter) {
            // Sub-pages 3 and 4 are the ones refreshed here, and only on the faders of the mask:
            // 18 = 2 + 16, bits 1 and 4.
            if (m_buttons[3].IsSelected() || m_buttons[4].IsSelected())
                MultibandPanel::UpdateFaders(this, FILTER_FADERS);
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
