/*
 * Runs an algorithm editor between its child widgets and the device ball, which is looked up
 * afresh for each use and may be absent. Attach has to come first, because it links the editor
 * into the widget tree and registers it. Child events arrive in Notify, which opens the name
 * keyboard, writes an edited name back or hands a touched field to PickFaderParam. Fader page,
 * sub-page and the latched button together decide fader-select mode, and their setters keep
 * highlight and selection mark in step. Tick compares the device's change stamp to keep the name
 * label current.
 */
#include "device/AlgoBall.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/pages/PagePlace.h"
#include "device/params/Param.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/EditTextBall.h"

#include <algorithm>

// FindAlgoBall matches on this id, so the build stops if the two constants drift apart.
static_assert(AlgoBall::BALL_ID == PLACE_EDITOR_BALL_ID);

AlgoBall::AlgoBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : m_EngineIndex(engineIndex), m_PresetType(presetType), m_ParamGroup(paramGroup)
{
}

// The selection mark is given up on hiding, which comes before deletion; the Param may already be
// gone here.
AlgoBall::~AlgoBall() = default;

DeviceBaseBall* AlgoBall::GetDevice()
{
    return FindDeviceBall(this);
}

ParamGroupBase* AlgoBall::OwnGroup()
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
}

// A result of 0 can be the real value or mean that no device was found.
int32_t AlgoBall::OwnValue(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

bool AlgoBall::Attach(UiBall* parent)
{
    if (!parent)
        return false;
    const bool ok = UiBall::Create(BALL_ID, 0, 0, parent->Width(), parent->Height(), 0, true, parent);
    SetOwned(false);
    // Must follow Create, since GetDevice finds nothing until the editor has a parent. The device
    // sets the name range and meter fields on registration.
    if (DeviceBaseBall* device = GetDevice())
        device->RegisterAlgoBall(this);
    return ok;
}

int32_t AlgoBall::GetNameLastParamId()
{
    // The last id is inclusive: first id 40 with length 16 gives 55.
    return m_NameFirstId + m_NameLength - 1;
}

bool AlgoBall::GetFaderParam(int, ParamAddress&)
{
    return false;
}

bool AlgoBall::ValidateFaderParam(ParamAddress&)
{
    return false;
}

void AlgoBall::GetDefaultFaderParam(int fader, ParamAddress& address)
{
    if (DeviceBaseBall* device = GetDevice())
        device->GetAlgoFaderParam(this, fader, address);
}

// ---- Preset name ----

void AlgoBall::SetNameLabel(EditTextBall* label)
{
    m_NameLabel = label;
    // Filled at once, because CheckNameLabel does nothing while the device's stamp still equals
    // m_ChangeStamp, which starts at 0.
    FillNameLabel();
}

void AlgoBall::FillNameLabel()
{
    DeviceBaseBall* device = GetDevice();
    if (m_NameLabel && device)
        m_NameLabel->SetText(device->GetParamString(m_PresetType, m_NameGroup, m_NameFirstId, GetNameLastParamId()).c_str());
}

void AlgoBall::CheckNameLabel()
{
    DeviceBaseBall* device = GetDevice();
    if (!m_NameLabel || !device)
        return;
    const uint32_t stamp = device->GetEngineChangeStamp(m_PresetType);
    // Tested for inequality only, so a stamp that wraps round still counts as moved. An equal
    // stamp saves reading the name on every tick.
    if (stamp == m_ChangeStamp)
        return;
    m_ChangeStamp = stamp;
    FillNameLabel();
}

// ---- Channel layouts ----

void AlgoBall::SetChannels(int set, uint8_t mask, std::initializer_list<std::pair<int, const char*>> labels)
{
    if (set < 0 || set >= CHANNEL_SETS)
        return;
    m_ChannelMask[set] = mask;
    // The new list sets only its own positions; without clearing, a change from 5.1 to stereo
    // would leave "C", "LFE", "SL" and "SR" behind.
    for (std::string& label : m_ChannelLabels[set])
        label.clear();
    // Positions index the label array directly, so each list must stay within 0 to 7.
    for (const auto& [position, text] : labels)
        m_ChannelLabels[set][position] = text;
    // Counts every accepted call, even one that sets the same layout again.
    ++m_ChannelSetCount;
}

void AlgoBall::SetChannelsMono(int set)
{
    SetChannels(set, 1, {{0, "1"}});
}

void AlgoBall::SetChannelsStereo(int set)
{
    SetChannels(set, 3, {{0, "L"}, {1, "R"}});
}

void AlgoBall::SetChannelsDualStereo(int set)
{
    SetChannels(set, 15, {{0, "L"}, {1, "R"}, {2, "L"}, {3, "R"}});
}

void AlgoBall::SetChannelsLCR(int set)
{
    SetChannels(set, 7, {{0, "L"}, {1, "R"}, {2, "C"}});
}

void AlgoBall::SetChannels50(int set)
{
    // Mask bit p stands for position p: 55 is 1 + 2 + 4 + 16 + 32, bits 0, 1, 2, 4 and 5. Position
    // 3 stays empty so that the surrounds sit where they do in 5.1.
    SetChannels(set, 55, {{0, "L"}, {1, "R"}, {2, "C"}, {4, "SL"}, {5, "SR"}});
}

void AlgoBall::SetChannels51(int set)
{
    SetChannels(set, 63, {{0, "L"}, {1, "R"}, {2, "C"}, {3, "LFE"}, {4, "SL"}, {5, "SR"}});
}

void AlgoBall::SetChannels60(int set)
{
    SetChannels(set, 119, {{0, "L"}, {1, "R"}, {2, "C"}, {4, "SL"}, {5, "SR"}, {6, "SC"}});
}

void AlgoBall::SetChannels8Numbered(int set)
{
    SetChannels(set, 255, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {5, "6"}, {6, "7"}, {7, "8"}});
}

void AlgoBall::SetChannels4Sources(int set)
{
    SetChannels(set, 15, {{0, "S1"}, {1, "S2"}, {2, "S3"}, {3, "S4"}});
}

void AlgoBall::SetChannels8Sources(int set)
{
    SetChannels(set, 255, {{0, "S1"}, {1, "S2"}, {2, "S3"}, {3, "S4"}, {4, "S5"}, {5, "S6"}, {6, "S7"}, {7, "S8"}});
}

void AlgoBall::SetChannels2Sources(int set)
{
    SetChannels(set, 3, {{0, "S1"}, {1, "S2"}});
}

void AlgoBall::SetChannelsLtRt(int set)
{
    SetChannels(set, 3, {{0, "Lt"}, {1, "Rt"}});
}

void AlgoBall::SetChannels51Stereo(int set)
{
    SetChannels(set, 255, {{0, "L"}, {1, "R"}, {2, "C"}, {3, "LFE"}, {4, "SL"}, {5, "SR"}, {6, "L"}, {7, "R"}});
}

void AlgoBall::SetChannels61(int set)
{
    SetChannels(set, 127, {{0, "L"}, {1, "R"}, {2, "C"}, {3, "LFE"}, {4, "SL"}, {5, "SR"}, {6, "SC"}});
}

void AlgoBall::SetChannels51Plus78(int set)
{
    SetChannels(set, 255, {{0, "L"}, {1, "R"}, {2, "C"}, {3, "LFE"}, {4, "SL"}, {5, "SR"}, {6, "7"}, {7, "8"}});
}

std::string AlgoBall::GetInputName(int i) const
{
    // The second modulo brings negative indexes into range: -1 gives -1 + 8 = 7, while 9 gives 1.
    return m_ChannelLabels[0][((i % CHANNELS) + CHANNELS) % CHANNELS];
}

std::string AlgoBall::GetOutputName(int i) const
{
    return m_ChannelLabels[1][((i % CHANNELS) + CHANNELS) % CHANNELS];
}

// ---- Fader assignment ----

bool AlgoBall::IsFaderSelectMode() const
{
    return m_FaderPage == 0 && m_FaderSubPage == -1 && m_FaderButton && m_FaderButton->IsSelected();
}

void AlgoBall::MarkSelected(Param* param)
{
    // The old mark is cleared first, so this editor marks at most one parameter. The stored
    // pointer is dereferenced here, so the mark must be given up before its Param is deleted.
    if (m_SelectedParam)
        m_SelectedParam->SetSelected(false);
    m_SelectedParam = param;
    if (m_SelectedParam)
        m_SelectedParam->SetSelected(true);
}

void AlgoBall::HighlightFader(int fader, bool on)
{
    DeviceBaseBall* device = GetDevice();
    FaderField* field = device ? device->GetFaderField(fader) : nullptr;
    if (field)
        field->GetLink().SetHighlight(on ? 1 : 0);
}

void AlgoBall::UpdateFaderButton()
{
    if (m_FaderButton)
        m_FaderButton->SetVisible(m_FaderPage == 0 && m_FaderSubPage == -1);
}

void AlgoBall::PickFaderParam(UiBall* sender)
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    ParamField* field = dynamic_cast<ParamField*>(sender);
    if (!IsFaderSelectMode()) {
        device->AssignFaderFromField(field, DeviceBaseBall::TOUCHED_FADER);
        return;
    }
    Param* param = field ? field->GetParam() : nullptr;
    // Touching the marked parameter again takes it off: the mark is cleared and the fader is given
    // id -1. A sender without a parameter does the same.
    if (!param || param == m_SelectedParam)
        param = nullptr;
    MarkSelected(param);
    device->SetUserFaderParam(this, m_SelectFader, param ? param->GetId() : -1);
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
}

void AlgoBall::SelectFader(int fader, bool force)
{
    DeviceBaseBall* device = GetDevice();
    if (!device || fader < 0 || fader >= DeviceBaseBall::FADER_COUNT)
        return;
    if (IsFaderSelectMode()) {
        // `force` lets a caller redo the highlight and mark of the fader already selected.
        if (fader == m_SelectFader && !force)
            return;
        // The old highlight goes off before m_SelectFader changes, as the index is needed to find
        // it.
        HighlightFader(m_SelectFader, false);
        m_SelectFader = fader;
        HighlightFader(m_SelectFader, true);
        MarkSelected(device->GetFaderField(fader)->GetParam());
        return;
    }
    DeviceHost* host = DeviceHost::Get();
    const int32_t slot = host ? host->GetSelectedFaderSlot() : -1;
    // With no slot selected, choosing a fader toggles its fine setting and updates that fader
    // alone: fader 2 gives mask 4.
    if (slot == -1) {
        FaderField* field = device->GetFaderField(fader);
        if (field->GetParam()) {
            field->SetFine(!field->IsFine());
            device->UpdateFaders(1u << fader);
        }
    } else if (slot != fader) {
        // The host cannot be null here, because without one the slot is -1 and the first branch is
        // taken.
        host->SelectFaderSlot(fader, device);
    }
}

void AlgoBall::SetFaderMode(bool on)
{
    // Does nothing when the button already has this state, so the page setters can call it
    // unconditionally.
    if (!m_FaderButton || m_FaderButton->IsSelected() == on)
        return;
    m_FaderButton->SetSelected(on);
    DeviceBaseBall* device = GetDevice();
    // Touches now go to the select fader, so the override for the touched fader is reset on
    // entering the mode.
    if (on && device)
        device->SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
    HighlightFader(m_SelectFader, on);
    MarkSelected(on && device ? device->GetFaderField(m_SelectFader)->GetParam() : nullptr);
}

bool AlgoBall::SetFaderPage(int page)
{
    if (m_FaderPageCount <= 0)
        return false;
    // Out-of-range requests go to the nearest page: of 3 pages, 5 becomes 2 and -1 becomes 0. The
    // result is false if that page is already current.
    page = std::clamp(page, 0, m_FaderPageCount - 1);
    if (page == m_FaderPage)
        return false;
    m_FaderPage = page;
    // Select mode needs page 0, so leaving that page unlatches the button and clears highlight and
    // mark before the button is hidden.
    if (page != 0)
        SetFaderMode(false);
    UpdateFaderButton();
    if (DeviceBaseBall* device = GetDevice()) {
        device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        device->RedrawFaderSelector();
    }
    return true;
}

bool AlgoBall::SetFaderSubPage(int subPage)
{
    if (subPage == m_FaderSubPage)
        return false;
    // Not clamped, unlike the page: every value other than -1 counts as a sub-table and ends
    // select mode.
    m_FaderSubPage = subPage;
    if (subPage != -1)
        SetFaderMode(false);
    UpdateFaderButton();
    if (DeviceBaseBall* device = GetDevice()) {
        device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        device->RedrawFaderSelector();
    }
    UiBall::Notify(NOTIFY_SUBPAGE_CHANGED, this, subPage);
    return true;
}

void AlgoBall::UpdateFadersNotShowing(int32_t id)
{
    UpdateFadersNotShowing(std::span<const int32_t>(&id, 1));
}

void AlgoBall::UpdateFadersNotShowing(std::span<const int32_t> ids)
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    uint32_t mask = DeviceBaseBall::ALL_FADERS;
    for (int k = 0; k < DeviceBaseBall::FADER_COUNT; ++k) {
        const ParamAddress a = device->GetFaderAssignment(k).address;
        // Type, group and id must all match, since the same id in another group is a different
        // parameter. If fader 2 shows one of the ids, bit 2 is cleared and the other faders are
        // still updated.
        if (a.type == m_PresetType && a.group == m_ParamGroup && a.id >= 0
            && std::find(ids.begin(), ids.end(), a.id) != ids.end())
            mask &= ~(1u << k);
    }
    if (mask)
        device->UpdateFaders(mask);
}

// ---- Notifications and tick ----

bool AlgoBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    DeviceBaseBall* device = GetDevice();
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument) {
            CheckNameLabel();
            if (m_FaderButton) {
                m_FaderButton->SetSelected(false);
                m_FaderButton->SetVisible(m_FaderPage == 0);
            }
            // m_Shown pairs the reports, so repeated activations tell the device only once. It
            // changes only when a device was there to be told.
            if (!m_Shown && device) {
                device->SetAlgoBallShown(this, true);
                m_Shown = true;
            }
        } else {
            // This returns early when the button is missing or already unlatched, so override,
            // highlight and mark are also cleared explicitly below.
            SetFaderMode(false);
            if (device)
                device->SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
            HighlightFader(m_SelectFader, false);
            MarkSelected(nullptr);
            if (m_Shown && device) {
                device->SetAlgoBallShown(this, false);
                m_Shown = false;
            }
        }
        break;
    case NOTIFY_ACTIVATED:
        if (!sender || sender->GetId() != NAME_LABEL_ID)
            break;
        if (m_NameLabel && sender == m_NameLabel) {
            DeviceHost* host = DeviceHost::Get();
            UiBall* cell = device ? device->GetFaderCell(0) : nullptr;
            const int32_t rootHeight = host ? host->GetRootHeight() : 0;
            // The second argument is the root height less that of fader cell 0: 800 and 120 give
            // 680. A missing host or cell counts as 0.
            m_NameLabel->OpenQwerty(0, rootHeight - (cell ? cell->Height() : 0), -1, -1);
        }
        return true;
    case NOTIFY_EDIT_DONE:
        // Only the editor's own label is written back; an edit finished in another widget still
        // ends here, without reaching the base handler.
        if (m_NameLabel && sender == m_NameLabel && device)
            device->SetParamString(m_PresetType, m_NameGroup, m_NameFirstId, GetNameLastParamId(),
                                   m_NameLabel->Text().c_str());
        return true;
    case NOTIFY_PARAM_CHANGED:
        return true;
    case NOTIFY_PARAM_TOUCHED:
        PickFaderParam(sender);
        return true;
    default:
        break;
    }
    return UiBall::Notify(code, sender, argument);
}

bool AlgoBall::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // Between page activations, the label follows a name changed on the device only through this
    // call.
    CheckNameLabel();
    return UiBall::Tick(count, now);
}

AlgoBall* FindAlgoBall(UiBall* ball)
{
    for (; ball; ball = ball->GetParent()) {
        // The search ends at the first ball with this id: if it is not an AlgoBall, the cast gives
        // null and no higher ancestor is tried.
        if (ball->GetId() == AlgoBall::BALL_ID)
            return dynamic_cast<AlgoBall*>(ball);
    }
    return nullptr;
}
