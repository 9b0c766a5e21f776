/*
 * Lays out the loudness controller's fields and the two level trims on one panel, and shows or
 * hides channel B's trim by the channel mode. The trims are bound twice, to fields on the panel
 * and to links owned by the page. CreatePage does not set the trim's visibility, so
 * UpdateChannelMode has to follow it and each later mode change.
 */
#include "device/multiband/MultibandLoudnessPage.h"

#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

MultibandLoudnessPage::MultibandLoudnessPage()
{
    for (ParamLink& link : m_trims)
        link.SetOwner(this);
}

MultibandLoudnessPage::~MultibandLoudnessPage() = default;

bool MultibandLoudnessPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                                       ParamGroupBase* group, ParamReader reader)
{
    if (!AddPage(id, "Loudn.", tabX, tabY, 4, 3, rect, editor))
        return false;
    m_reader = std::move(reader);
    if (!group)
        group = MultibandPanel::EditorGroup(editor);
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    m_trims[0].Bind(param(105));
    m_trims[1].Bind(param(106));
    const int32_t w = rect.Width();
    bool ok = m_panel.Create(10, 10, w - 10, rect.Height() - 90, 4, 8, "Loudness", this);
    // Each row is parameter id, x, y and width; the right column is placed from `w`, so it moves
    // with the panel's right edge.
    const int32_t places[11][4] = {
        {100, 10, 35, 90},  {97, 10, 95, 90},       {98, 110, 95, 90},      {99, 10, 155, 90},
        {102, 110, 155, 90}, {101, w - 110, 35, 90}, {104, w - 110, 95, 90}, {121, w - 110, 155, 90},
        {123, w - 140, 215, 120}, {105, 10, 215, 90}, {106, 110, 215, 90},
    };
    constexpr int MEASURE = 8;
    // The measure field is skipped without closing the gap, so the later indices hold: entry 10 is
    // parameter 106 either way, which UpdateChannelMode relies on.
    for (int k = 0; k < 11; ++k)
        if (k != MEASURE || m_measure)
            ok = m_fields[static_cast<size_t>(k)].Create(param(places[k][0]), places[k][1], places[k][2], places[k][3],
                                                     &m_panel.Panel()) && ok;
    if (!m_measure) {
        UiTheme* theme = UiTheme::Current();
        Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_12) : nullptr;
        ok = m_note1.CreateLabel(220, 230, "Target and Freeze Level", font, COLOR_TEXT, &m_panel.Panel()) && ok;
        ok = m_note2.CreateLabel(220, 245, "are relative to Ref Level", font, COLOR_TEXT, &m_panel.Panel()) && ok;
    }
    return ok;
}

void MultibandLoudnessPage::UpdateChannelMode()
{
    // Mode 2 gives 1 and shows the trim; a word of 9 is held to 5, gives 0 and hides it.
    const int32_t shown = MultibandLabels::LoudnessTrimB(
        MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM)));
    if (shown >= 0)
        m_fields[10].SetVisible(shown != 0);
}
