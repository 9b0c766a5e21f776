/*
 * Runs the Kestrel's device edit page: four tabbed sub-pages, starting on the main one, and an
 * assign mode that puts parameters on faders. In that mode a fader field picks the fader and a
 * parameter field picks what is written to that fader's assignment word. Notify steers both steps;
 * m_assignMode, m_assignedFader and m_chosen are the state they share, and leaving the mode or the
 * page clears it with its highlights. The file also works out the downmix text and draws a small
 * lamp that follows one parameter.
 */
#include "units/kestrel/edit/DeviceEditPage.h"

#include "device/widgets/FaderField.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/UiRect.h"
#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

constexpr uint8_t HIGHLIGHT_ON = 1, HIGHLIGHT_OFF = 0;

}  // namespace

// ---- DeviceEditPage::Downmix ----

DeviceEditPage::Downmix DeviceEditPage::DownmixOf(bool on, int32_t mode, int32_t source, int32_t set)
{
    constexpr int32_t FIVE_ONE = 2, SEVEN_ONE = 3;
    constexpr int32_t MODE_STEREO = 1, MODE_FIVE_ONE = 2, MODE_AUTO = 3;
    static const char* const kOff = "Downmix Off";
    static const char* const k51ToStereo = "Downmix from 5.1 to Stereo";
    static const char* const k71ToStereo = "Downmix from 7.1 to Stereo";
    static const char* const k71To51 = "Downmix from 7.1 to 5.1";
    if (!on)
        return {kOff, true};
    // Sets 1 to 3 are the stereo formats and 4 and 5 the five-channel ones; mono (0) and seven
    // channels (6) match neither, so auto mode leaves them without a downmix.
    const bool stereoSet = set >= 1 && set <= 3;
    const bool surroundSet = set == 4 || set == 5;
    switch (mode) {
    case MODE_AUTO:
        if (source == FIVE_ONE && stereoSet)
            return {k51ToStereo, true};
        if (source == SEVEN_ONE && stereoSet)
            return {k71ToStereo, true};
        if (source == SEVEN_ONE && surroundSet)
            return {k71To51, false};
        return {kOff, true};
    case MODE_STEREO:
        if (source == FIVE_ONE)
            return {k51ToStereo, true};
        if (source == SEVEN_ONE)
            return {k71ToStereo, true};
        return {kOff, true};
    case MODE_FIVE_ONE:
        return {source == SEVEN_ONE ? k71To51 : kOff, false};
    default: return {kOff, true};
    }
}

// ---- DeviceEditPage::Indicator ----

DeviceEditPage::Indicator::Indicator()
{
    m_link.SetOwner(this);
}

DeviceEditPage::Indicator::~Indicator()
{
    // Unbound here so that the parameter no longer has a link whose owner is being destroyed.
    m_link.Unbind();
}

bool DeviceEditPage::Indicator::Create(Param* param, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = CreateMember(1, x, y, width, height, parent);
    m_link.Bind(param);
    return ok;
}

// Compares the value the device holds for the parameter's type, group and id with m_on. Without a
// parameter, its group or a device the lamp counts as unlit.
bool DeviceEditPage::Indicator::IsLit() const
{
    const Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(const_cast<Indicator*>(this));
    if (!param || !device || !param->GetGroup())
        return false;
    return device->GetParamValue(param->GetGroup()->GetPresetType(), param->GetGroup()->GetGroup(), param->GetId())
           == m_on;
}

bool DeviceEditPage::Indicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect outer(0, 0, Width(), Height());
    UiFillRect(x, y, canvas, &outer, 0, BACK_OPACITY);
    // One pixel smaller on each side, so the background drawn before stays visible as a border.
    const UiRect inner(1, 1, Width() - 1, Height() - 1);
    if (IsLit())
        UiFillRect(x, y, canvas, &inner, AdjustLuminance(LIT, LIT_DARKER), 255);
    else
        UiFillRect(x, y, canvas, &inner, DIM, DIM_OPACITY);
    return true;
}

bool DeviceEditPage::Indicator::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The link reports with its owner as sender, so sender == this means the lamp's own parameter.
    // The new value is not kept; the next Draw reads it through IsLit.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- DeviceEditPage ----

DeviceEditPage::DeviceEditPage()
{
    m_link.SetOwner(this);
}

DeviceEditPage::~DeviceEditPage()
{
    m_link.Unbind();
}

bool DeviceEditPage::Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                            const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = CreateTabbed(id, tabText, tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    const UiRect sub = SubPageRect();
    // The call stands before "&& ok" so that each part is still created after an earlier one
    // failed. A failure is logged and returned, but nothing already made is undone here.
    ok = m_main.CreatePage(ID_MAIN, TAB_X, TabY(0), sub, this) && ok;
    ok = m_format.CreatePage(ID_FORMAT, TAB_X, TabY(1), sub, this) && ok;
    ok = m_setup.CreatePage(ID_SETUP, TAB_X, TabY(2), sub, this) && ok;
    ok = m_remote.CreatePage(ID_REMOTE, TAB_X, TabY(3), sub, this) && ok;
    ok = m_faderButton.Create(FADER_BUTTON_ID, nullptr, TAB_X, Height() - 70, SKIN_NORMAL, COLOR_FACE, &Column()) && ok;
    m_faderButton.SetTexts("Fader", "Asgn", nullptr);
    // Binding the remote state makes its changes arrive in Notify with this page as sender, where
    // they refresh the faders.
    if (ParamGroupBase* system = GroupOf(m_device, SYSTEM, SYSTEM_GROUP))
        m_link.Bind(system->GetParam(REMOTE_STATE));
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&m_format), static_cast<FlipPageBall*>(&m_setup),
                               static_cast<FlipPageBall*>(&m_remote)})
        page->SetActive(false);
    m_main.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: DeviceEditPage::Create(): the page could not be made");
    return ok;
}

void DeviceEditPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* const pages[] = {&m_main, &m_format, &m_setup, &m_remote};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

void DeviceEditPage::HighlightFader(int32_t fader, bool on)
{
    // The range check also takes -1, the mark for no fader, so callers can pass m_assignedFader as
    // it is.
    if (!m_device || fader < 0 || fader >= FADERS)
        return;
    if (FaderField* field = m_device->GetFaderField(fader))
        field->GetLink().SetHighlight(on ? HIGHLIGHT_ON : HIGHLIGHT_OFF);
}

void DeviceEditPage::SelectAssignFader(int32_t fader)
{
    if (!m_assignMode)
        return;
    // The old fader loses its highlight before m_assignedFader changes, since that field is the
    // only record of it. A number out of range leaves the mode on with no fader picked.
    HighlightFader(m_assignedFader, false);
    if (fader < 0 || fader >= FADERS) {
        m_assignedFader = -1;
        return;
    }
    m_assignedFader = fader;
    HighlightFader(fader, true);
}

// Works as a toggle: a new parameter replaces the chosen one and its id is written, while the same
// parameter again is deselected and NO_PARAM is written, which empties the assignment. With fader
// 2 picked the word is FADER_ASSIGN_FIRST + 2. With no fader picked only the selection changes.
void DeviceEditPage::AssignParam(ParamField* field)
{
    if (!m_assignMode || !field || !m_device)
        return;
    Param* param = field->GetParam();
    int32_t id = NO_PARAM;
    if (param == m_chosen) {
        if (m_chosen)
            m_chosen->SetSelected(false);
        m_chosen = nullptr;
    } else {
        if (m_chosen)
            m_chosen->SetSelected(false);
        m_chosen = param;
        if (m_chosen) {
            m_chosen->SetSelected(true);
            id = m_chosen->GetId();
        }
    }
    if (m_assignedFader >= 0)
        m_device->ChangeParamValue(IN, 0, FADER_ASSIGN_FIRST + m_assignedFader, id);
    m_device->UpdateFaders(0xFF);
}

void DeviceEditPage::EndAssignMode()
{
    if (m_chosen)
        m_chosen->SetSelected(false);
    m_chosen = nullptr;
    // Must come before m_assignedFader is reset, or the highlight would stay on. Assignments
    // already written to the device are kept.
    HighlightFader(m_assignedFader, false);
    m_assignedFader = -1;
    m_assignMode = false;
    m_faderButton.SetSelected(false);
}

bool DeviceEditPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument) {
            m_faderButton.SetSelected(false);
            m_faderButton.SetVisible(true);
        } else {
            EndAssignMode();
            if (m_device)
                m_device->SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
        }
        return AvocetTabbedPage::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_faderButton) {
            if (m_assignMode) {
                EndAssignMode();
            } else {
                // Set before SelectAssignFader, which does nothing outside the mode; fader 0 is
                // the first one picked.
                m_assignMode = true;
                m_faderButton.SetSelected(true);
                SelectAssignFader(0);
            }
            return true;
        }
        // Outside assign mode a fader field's press is still consumed here, though
        // SelectAssignFader then changes nothing.
        if (id >= FIRST_FADER_FIELD_ID && id < FIRST_FADER_FIELD_ID + FADERS) {
            SelectAssignFader(id - FIRST_FADER_FIELD_ID);
            return true;
        }
        FlipPageBall* const tabs[] = {&m_main, &m_format, &m_setup, &m_remote};
        for (FlipPageBall* page : tabs)
            if (sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    // In assign mode this notice from a parameter field serves as the choice of its parameter;
    // other senders fall through to the base class.
    if (code == NOTIFY_PARAM_UNAVAILABLE && m_assignMode) {
        if (auto* field = dynamic_cast<ParamField*>(sender)) {
            AssignParam(field);
            return true;
        }
    }
    // No return here: the base class still gets the notice after the faders are refreshed.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_device)
        m_device->UpdateFaders(0xFF);
    return AvocetTabbedPage::Notify(code, sender, argument);
}
