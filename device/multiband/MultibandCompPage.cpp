/*
 * Runs one of two compressor pages, whose buttons choose the editor's fader sub-page. CreatePage
 * builds the buttons and the parameter fields from m_layout, which has to be filled in before.
 * From then on Notify drives the page: a button press changes the sub-page, and activation and
 * sub-page messages relight the buttons. The lit state is worked out from the editor's sub-page
 * each time and is not stored here.
 */
#include "device/multiband/MultibandCompPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

constexpr const char* WORDS[] = {"Thresh", "Gain", "Ratio", "Attack", "Release", "Xovers"};
constexpr int32_t BUTTON_X[] = {10, 68, 126, 184, 242};

}  // namespace

MultibandCompPage::MultibandCompPage() = default;
MultibandCompPage::~MultibandCompPage() = default;

bool MultibandCompPage::CreatePage(int32_t subId, int32_t tabX, int32_t tabY, const UiRect& rect,
                                   UiBall* fiveBandPage, ParamGroupBase* group, ParamReader reader)
{
    m_subId = subId;
    m_reader = std::move(reader);
    if (!AddPage(subId, subId == FIRST_SUB_ID ? "A" : "B", tabX, tabY, 4, 2, rect, fiveBandPage))
        return false;
    // Without a group the controls are given a null parameter.
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    const int32_t c = subId == FIRST_SUB_ID ? 0 : 1;
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    bool ok = m_top.Create(0, 0, w, 110, 2, 8, "5 Band Compressor Fader Groups", this);
    // LightButtons and Notify rebuild the ids as 1000 + k, so index and id must stay in step.
    for (int k = 0; k < 5; ++k)
        ok = m_buttons[static_cast<size_t>(k)].Create(1000 + k, WORDS[k], BUTTON_X[k], 35, 4, 1, this) && ok;
    ok = m_buttons[5].Create(1005, WORDS[5], w - 60, 35, 4, 1, this) && ok;
    ok = m_bottom.Create(0, 110, w, h - 110, 4, 8, nullptr, this) && ok;
    UiBall* bottom = &m_bottom.Panel();
    // The second page edits the second "All" set, whose ids start 5 higher.
    const int32_t all = m_layout.allBase + 5 * c;
    // Triples of parameter id, x and y, in columns at 10, 115 and 220. The DXP button, if there is
    // one, takes the free place in the second row of the third column.
    const int32_t places[7][3] = {
        {all, 10, 10}, {all + 3, 10, 70}, {all + 1, 115, 10}, {all + 4, 115, 70},
        {all + 2, 220, 10}, {m_layout.defeat[0], 10, 130}, {m_layout.defeat[1], 115, 130},
    };
    for (int k = 0; k < 7; ++k)
        ok = m_fields[static_cast<size_t>(k)].Create(param(places[k][0]), places[k][1], places[k][2], 95, bottom) && ok;
    if (m_layout.dxpButton >= 0) {
        ok = m_dxp.Create(param(m_layout.dxpButton), 265, 70, 4, bottom) && ok;
        m_dxp.SetTexts("DXP", "Mode", nullptr);
    }
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_12) : nullptr;
    ok = m_note1.CreateLabel(220, 140, "Comp thresholds", font, COLOR_TEXT, bottom) && ok;
    ok = m_note2.CreateLabel(220, 155, "relate to Ref level", font, COLOR_TEXT, bottom) && ok;
    return ok;
}

// -1 stands for no fader sub-page and is also the answer when no editor is found.
int32_t MultibandCompPage::FaderSubPage()
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->m_FaderSubPage : -1;
}

void MultibandCompPage::UpdateChannelLabels()
{
    const int32_t m = MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM));
    const char* letter = MultibandLabels::ChannelLetter(m, m_subId == FIRST_SUB_ID ? 0 : 1, m_layout.monoLetters);
    // A negative steerFrom switches this off before the parameter is read. With steerFrom 3, a
    // value of 3 or more makes the Ratio button read Steer.
    const bool steer = m_layout.steerFrom >= 0
        && MultibandPanel::Read(m_reader, this, m_layout.dxp) >= m_layout.steerFrom;
    for (int k = 0; k < 5; ++k) {
        const char* word = k == 2 && steer ? "Steer" : WORDS[k];
        // Without a letter the word moves up to the first text.
        if (letter)
            m_buttons[static_cast<size_t>(k)].SetTexts(letter, word, nullptr);
        else
            m_buttons[static_cast<size_t>(k)].SetTexts(word, nullptr, nullptr);
    }
    m_buttons[5].SetTexts(WORDS[5], nullptr, nullptr);
}

void MultibandCompPage::LightButtons()
{
    const int32_t sub = FaderSubPage();
    for (int k = 0; k < 6; ++k)
        m_buttons[static_cast<size_t>(k)].SetSelected(MultibandLabels::CompButtonLit(m_subId, 1000 + k, sub));
}

bool MultibandCompPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    AlgoBall* editor = FindAlgoBall(this);
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Argument 0 means the page is being left: the fader sub-page is cleared and the labels
        // stay as they are.
        if (argument == 0) {
            if (editor)
                editor->SetFaderSubPage(-1);
            break;
        }
        UpdateChannelLabels();
        LightButtons();
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        LightButtons();
        break;
    case NOTIFY_ACTIVATED:
        for (int k = 0; k < 6; ++k) {
            if (sender != &m_buttons[static_cast<size_t>(k)])
                continue;
            const int32_t next = MultibandLabels::CompFaderSubPage(m_subId, 1000 + k, FaderSubPage());
            // -1 is a valid result that clears the sub-page; a lower one changes nothing, yet the
            // press still counts as handled.
            if (editor && next >= -1)
                editor->SetFaderSubPage(next);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        // A change sent by the page itself updates the faders. One from elsewhere matters to the
        // labels when Steer is in use, since it may be the DXP value that changed.
        if (sender == this)
            MultibandPanel::UpdateFaders(this, DeviceBaseBall::ALL_FADERS);
        else if (m_layout.steerFrom >= 0)
            UpdateChannelLabels();
        break;
    default:
        break;
    }
    // Reached by all messages except a press of one of the six buttons, which returns above.
    return FlipPageBall::Notify(code, sender, argument);
}
