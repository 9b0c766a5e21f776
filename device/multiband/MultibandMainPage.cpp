/*
 * Builds a page with the name box and algorithm name on top, an input panel below them, and a side
 * and a setup panel at the bottom. Parameter ids and places come from the layout and the
 * side-panel settings, so both must be set before CreatePage. CreatePage gives the phase buttons
 * no texts and hides nothing; UpdateChannelLabels does both from the channel mode, and has to run
 * after it and again when the mode changes.
 */
#include "device/multiband/MultibandMainPage.h"

#include "device/AlgoBall.h"
#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

MultibandMainPage::MultibandMainPage()
{
    // The links get their owner here, before CreatePage binds them to parameters.
    for (ParamLink& link : m_reported)
        link.SetOwner(this);
}
MultibandMainPage::~MultibandMainPage() = default;

bool MultibandMainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                                   const char* algorithmName, ParamGroupBase* group, ParamReader reader)
{
    if (!AddPage(id, "Main", tabX, tabY, 4, 3, rect, editor))
        return false;
    m_reader = std::move(reader);
    if (!group)
        group = MultibandPanel::EditorGroup(editor);
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    UiTheme* theme = UiTheme::Current();
    const auto font = [theme](UiTheme::FontId f) { return theme ? theme->GetFont(f) : nullptr; };
    // The editor supplies the name's length and is handed the box as its name label; without an
    // editor the box is still created, with length 0.
    AlgoBall* algo = FindAlgoBall(editor);
    bool ok = m_name.Create(AlgoBall::NAME_LABEL_ID, "Name", algo ? algo->m_NameLength : 0, 20, 10, 250, COLOR_FACE,
                            this);
    if (algo)
        algo->SetNameLabel(&m_name);
    // Caption and algorithm name share one rectangle: the caption sits at its top, the name on its
    // bottom line.
    ok = m_caption.CreateText(280, 16, 150, 38, "Algorithm", font(UiTheme::FONT_PLAIN_11), TEXT_TOP_LEFT, COLOR_TEXT,
                              this) && ok;
    ok = m_algorithmName.CreateText(280, 16, 150, 38, algorithmName ? algorithmName : "",
                                    font(UiTheme::FONT_BOLD_16), TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    const int32_t w = rect.Width();
    const uint32_t lit = MultibandPanel::LIT_COLOR;
    ok = m_input.Create(10, 70, w - 10, 155, 4, 8, "Input", this) && ok;
    UiBall* input = &m_input.Panel();
    ok = m_inputA.Create(param(0), 10, 30, 100, input) && ok;
    ok = m_inputB.Create(param(1), 120, 30, 100, input) && ok;
    ok = m_delayA.Create(param(9), 10, 90, 100, input) && ok;
    ok = m_delayB.Create(param(10), 120, 90, 100, input) && ok;
    ok = m_phaseA.Create(param(m_layout.phases[0]), w - 130, 30, 4, input) && ok;
    ok = m_phaseB.Create(param(m_layout.phases[1]), w - 70, 30, 4, input) && ok;
    m_phaseA.SetColors(UiTheme::NO_COLOR, lit);
    m_phaseB.SetColors(UiTheme::NO_COLOR, lit);
    ok = m_delayUnit.Create(param(m_layout.delayUnit), (w - 10) - 120, 90, 110, input) && ok;
    ok = m_side.Create(10, 225, 120, 155, 4, 8, m_sideTitle, this) && ok;
    ok = m_sideFieldA.Create(param(m_sideFirst), 10, 30, 100, &m_side.Panel()) && ok;
    if (m_sideSecond >= 0)
        ok = m_sideFieldB.Create(param(m_sideSecond), 10, 90, 100, &m_side.Panel()) && ok;
    const int32_t rightWidth = w - 135;
    ok = m_setup.Create(135, 225, rightWidth, 155, 4, 8, m_layout.rightTitle, this) && ok;
    for (size_t k = 0; k < m_right.size(); ++k) {
        const Place& p = m_layout.right[k];
        // A negative x counts from the right edge: with w = 400 the panel is 265 wide, and x =
        // -120 puts the field at 265 - 120 = 145.
        if (p.id >= 0)
            ok = m_right[k].Create(param(p.id), p.x < 0 ? rightWidth + p.x : p.x, p.y, p.width, &m_setup.Panel()) && ok;
    }
    // An entry of -1 binds its link to null, so that link has no parameter to report.
    for (size_t k = 0; k < m_reported.size(); ++k)
        m_reported[k].Bind(m_layout.reported[k] >= 0 ? param(m_layout.reported[k]) : nullptr);
    return ok;
}

void MultibandMainPage::UpdateChannelLabels()
{
    const int32_t m = MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM));
    const MultibandLabels::Main labels = MultibandLabels::MainFor(m);
    if (labels.phaseA)
        m_phaseA.SetTexts("Phase", labels.phaseA, nullptr);
    // Modes 4 and 5 have no text for B: its button keeps the one it had and is hidden just below.
    if (labels.phaseB)
        m_phaseB.SetTexts("Phase", labels.phaseB, nullptr);
    if (labels.phaseA)   // a mode outside 0..5 leaves the buttons as they are
        m_phaseB.SetVisible(labels.phaseBShown);
    m_inputB.SetVisible(labels.inputBShown);
    m_delayB.SetVisible(labels.delayBShown);
    const int32_t trim = MultibandLabels::LoudnessTrimB(m);
    // The second trim is found by its id, since its place in the panel depends on the layout.
    // Testing secondTrim for -1 matters because empty places also carry -1 and would match it.
    for (size_t k = 0; k < m_right.size(); ++k)
        if (m_layout.secondTrim >= 0 && m_layout.right[k].id == m_layout.secondTrim && trim >= 0)
            m_right[k].SetVisible(trim != 0);
}
