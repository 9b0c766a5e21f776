/*
 * Extends a table-built editor with pitch step buttons and with fields that go disabled while the
 * second pitch is linked or an effect is off. Attach builds the buttons and binds a link to the
 * mode parameter; from then on Notify sorts events into step presses, mode changes, unit changes
 * and page changes, and calls the matching update methods. Those methods ask for the current
 * values each time and keep no copy.
 */
#include "algorithms/eq_fx_surround/PitchShifterBall.h"

#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"
#include "ui/widgets/PanelBall.h"

// Keeps a reference to `rules`, not a copy, so the rules must outlive the editor. Making the
// editor the link's owner is what lets Notify know a mode change by sender == this.
PitchShifterBall::PitchShifterBall(int32_t engine, uint8_t presetType, uint8_t algorithm,
                                   const AlgoEditorRecord& record, const PitchShifterRules& rules)
    : AlgoTableBall(engine, presetType, algorithm, record), m_rules(rules), m_steps(rules.steps)
{
    m_modeLink.SetOwner(this);
}

PitchShifterBall::~PitchShifterBall()
{
    m_modeLink.Unbind();
}

bool PitchShifterBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    bool ok = false;
    // The first PanelBall on the page gets the buttons. Without a Pitch page or panel `ok` stays
    // false, yet the link and field states below are still set up before it is returned.
    if (TablePage* page = Page(PAGE_PITCH)) {
        for (size_t i = 0; i < page->GetChildCount(); ++i) {
            if (auto* panel = dynamic_cast<PanelBall*>(page->GetChild(i))) {
                ok = m_steps.Create(panel);
                break;
            }
        }
    }
    ParamGroupBase* group = OwnGroup();
    m_modeLink.Bind(group ? group->GetParam(m_rules.modeId) : nullptr);
    UpdateMainLinkState();
    UpdatePitchLinkState();
    return ok;
}

void PitchShifterBall::DisableFields(std::span<const int32_t> ids, bool disabled)
{
    for (const int32_t id : ids)
        if (ParamField* field = Field(id))
            field->SetDisabled(disabled);
}

void PitchShifterBall::UpdateMainLinkState()
{
    DisableFields(m_rules.mainLinkedFields, IsLinked());
}

void PitchShifterBall::UpdatePitchLinkState()
{
    const bool linked = IsLinked();
    DisableFields(m_rules.pitchLinkedFields, linked);
    m_steps.ShowSecond(!linked);
    m_steps.UpdateTexts(this);
}

void PitchShifterBall::UpdateEffectState()
{
    if (m_rules.effectId >= 0)
        DisableFields(m_rules.effectFields, OwnValue(m_rules.effectId) != m_rules.effectEnabled);
}

void PitchShifterBall::RefreshShownPage()
{
    if (Page(PAGE_MAIN) && Page(PAGE_MAIN)->IsVisible())
        UpdateMainLinkState();
    if (Page(PAGE_PITCH) && Page(PAGE_PITCH)->IsVisible())
        UpdatePitchLinkState();
    if (Page(PAGE_EFFECT) && Page(PAGE_EFFECT)->IsVisible())
        UpdateEffectState();
}

bool PitchShifterBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The step buttons' ids are the tab ids as well: they are told apart by the sender.
    if (code == NOTIFY_ACTIVATED && m_steps.Owns(sender))
        return m_steps.Press(sender, this);
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        UpdateMainLinkState();
        UpdatePitchLinkState();
        return AlgoTableBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_PARAM_CHANGED && m_rules.unitOnPitchPage) {
        const auto* field = dynamic_cast<const ParamField*>(sender);
        const Param* param = field ? field->GetParam() : nullptr;
        if (param && param->GetGroup() == OwnGroup() && param->GetId() == m_rules.steps.unit)
            m_steps.UpdateTexts(this);
    }
    // RefreshShownPage tests visibility, so it has to run after the base has dealt with an event
    // that may change the page.
    const bool handled = AlgoTableBall::Notify(code, sender, argument);
    if ((code == NOTIFY_ACTIVATED && handled) || (code == NOTIFY_PAGE_ACTIVE && argument != 0))
        RefreshShownPage();
    return handled;
}
