/*
 * Provides what the windows of the SysEx unit families share: the frame with name, clock and fader
 * row, the status dialogs, recall events, the monitor and the preset selection. CreateFrame builds
 * the parameter groups and starts the sync task, from which most later methods read their state.
 * DistributeChangedParams then carries the task's changes to the widgets and brings name, dialog
 * and clock up to date. CheckDialogMode derives the dialog from the port, the link, the running
 * transfer and the synchronisation, in that order. The methods that use the task also cope with
 * its absence.
 */
#include "units/sysex_common/SysExUnitBall.h"

#include "comm/sync/FaderAssignment.h"
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/MediaResultTexts.h"
#include "device/events/DirectoryRecallEvents.h"
#include "device/events/EventRKey.h"
#include "device/events/RecallEvent.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/snmp/SnmpView_DevBase.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/Mutex.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <algorithm>

namespace {

constexpr int32_t NAME_X = 140, NAME_Y = 4, NAME_WIDTH = 110, NAME_HEIGHT = 50;
constexpr int32_t CLOCK_X = 160, CLOCK_Y = 35, CLOCK_WIDTH = 75, CLOCK_HEIGHT = 25;
// The two result lists differ in length, so each has its own limit, but both fall back to entry 2.
constexpr int32_t MEDIA_RESULT_LAST = 11;   // media results above it read as the unspecified error
constexpr int32_t DISK_RESULT_LAST = 18;
constexpr int32_t UNSPECIFIED_ERROR = 2;
// In each preset type this group holds the name, in the ids below NAME_IDS, and the user fader
// assignments.
constexpr uint8_t GENERAL_GROUP = 0;
constexpr int32_t FADER_IDS = 34;   // engine general ids 34..39: the user fader assignments

}  // namespace

// The number of kinds is the limit for event kinds in StepEventKind, ExecuteEvent and ChaseEvents.
SysExUnitBall::SysExUnitBall(int32_t deviceType, int32_t slotIndex, const char* slotName,
                             std::span<const char* const> kinds)
    : DeviceBaseBall(deviceType, slotIndex, slotName), m_kinds(kinds)
{
}

SysExUnitBall::~SysExUnitBall()
{
    // The task's thread reads the family's groups through the base: it ends before they go.
    Shutdown();
    // The monitor is told to go inactive while the members of this class still exist. The derived
    // family part is already gone here, so virtual calls no longer reach it.
    DeleteMonitor();
}

// Only a failure of the base Create ends this early. A task that does not start is logged but
// leaves the result unchanged: the window still opens.
bool SysExUnitBall::CreateFrame(UiBall* root, const FamilyRecord& family, std::unique_ptr<SysExUnitTask> task)
{
    if (!DeviceBaseBall::Create(root))
        return false;
    // The family's groups must exist before the task starts, since its thread reads them.
    BuildFamily(family);
    if (!StartSyncTask(std::move(task)))
        SysLog::Write("ERROR: SysExUnitBall::CreateFrame(): the synchronisation task did not start");
    UiTheme* theme = UiTheme::Current();
    bool ok = m_header.Create(0, 0, Width(), HEADER_HEIGHT, COLOR_FACE, 0, this);
    FaderField::CreateRow(this);
    // The page area ends 2 above the fader row. The last value of the rectangle is a bottom edge,
    // not a height, so the height is worked out separately as bottom minus PAGE_TOP.
    const int32_t bottom = Height() - FADER_ROW_HEIGHT - 2;
    m_pageRect = UiRect(0, PAGE_TOP, Width(), bottom);
    m_pageHeight = bottom - PAGE_TOP;
    // `ok` stands last in the expression so that the text is created even after an earlier
    // failure. The clock below does the same.
    ok = m_nameText.CreateText(NAME_X, NAME_Y, NAME_WIDTH, NAME_HEIGHT, GetTypeName().c_str(),
                               theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, TEXT_CENTRED_LINE, COLOR_TEXT,
                               &m_header) &&
         ok;
    ok = m_clock.Create(CLOCK_X, CLOCK_Y, CLOCK_WIDTH, CLOCK_HEIGHT, &m_header) && ok;
    m_clock.SetSource(DeviceHost::Get() ? DeviceHost::Get()->GetTimecodeSource() : nullptr);
    m_clock.SetShowFrames(false);
    return ok;
}

SysExUnitTask* SysExUnitBall::GetUnitTask() const
{
    // The unchecked cast holds because CreateFrame accepts nothing but a SysExUnitTask. A null
    // task stays null, and callers test for it.
    return static_cast<SysExUnitTask*>(GetSyncTask());
}

// An unknown id or a page already in view changes nothing. Otherwise the top pages are switched
// off before the new one is switched on, so two are not active at once. Ids in the range without a
// page are skipped.
void SysExUnitBall::ShowPage(int32_t id)
{
    FlipPageBall* page = GetTopPage(id);
    if (!page || page->IsVisible())
        return;
    for (int32_t other = ID_LIBRARY; other <= ID_ENGINE; ++other)
        if (FlipPageBall* p = GetTopPage(other))
            p->SetActive(false);
    page->SetActive(true);
}

void SysExUnitBall::UpdateNameText()
{
    // The stamp is taken before the name is read. If the name changes in between, the stamps
    // differ at the next DistributeChangedParams and the name is read again; the other order could
    // miss that change.
    m_nameStamp = GetServicesStamp();
    std::string name = GetDeviceName();
    if (Font* font = FitTextFont(name, UiRect(0, 0, m_nameText.Width(), m_nameText.Height())))
        m_nameText.SetFont(font);
    m_nameText.SetText(name.c_str(), true);
}

void SysExUnitBall::ShowFailure(const std::string& reason)
{
    // The dialog's text is read before ShowMessage replaces it. "Create clone card" becomes
    // "Create clone card failed." with the reason on the next line. The error mode set afterwards
    // is what Notify looks for when OK is pressed.
    const std::string text = GetDialogText() + " failed.\n" + reason + ".";
    ShowMessage(text.c_str(), DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
    SetDialogMode(DIALOG_ERROR);
}

// Each state opens its dialog only if that mode is not already set, so repeated calls do not
// reopen it. A lost port or link returns before the switch and therefore takes precedence over a
// running transfer.
void SysExUnitBall::CheckDialogMode()
{
    SysExUnitTask* task = GetUnitTask();
    const int32_t mode = GetDialogMode();
    // The ball's port, which the task takes on its next pass: no flash of "not detected" between.
    if (!task || GetPortNumber() < 0) {
        if (mode != DIALOG_NOT_DETECTED)
            ShowNotDetectedDialog();
        return;
    }
    if (task->GetLinkState() != SysExUnitTask::LINK_LINKED) {
        if (mode != DIALOG_CONNECTING)
            ShowConnectingDialog();
        return;
    }
    switch (mode) {
    case DIALOG_TRANSFER: {
        // While the count still equals the one noted when the wait began, the media result belongs
        // to an earlier operation and must not be read as the answer to this one.
        if (task->GetFinishedTransferCount() == m_deviceDialog.GetProgressBase())
            break;
        // 0 means done, 1 still running, and the rest are errors. A result of 12 lies above the
        // list and is shown as entry 2.
        const int32_t result = task->GetMediaResult(0);
        if (result == 0)
            CloseDialog();
        else if (result == 1)
            SetDialogProgress(task->GetMediaPercent());
        else
            ShowFailure(MediaResultTexts::Media(result > MEDIA_RESULT_LAST ? UNSPECIFIED_ERROR : result));
        break;
    }
    case DIALOG_TRANSFER_COUNT: {
        // Only a failure is acted on here; a result of 0 leaves the dialog open.
        const int32_t result = task->GetMediaResult(0);
        if (result != 0)
            ShowFailure(MediaResultTexts::Disk(result > DISK_RESULT_LAST ? UNSPECIFIED_ERROR : result));
        break;
    }
    case DIALOG_TIMED_WAIT: {
        // A wait of a known length (a dump to the MIDI output): it closes by itself.
        const uint32_t length = std::max<uint32_t>(GetTimedWaitLength(), 1);
        // The unsigned difference stays right if the tick count wraps at 32 bits: from 0xFFFFFFF0
        // to 0x10 is 32 ms. The product is taken in 64 bits because `spent` times 100 would
        // overflow 32 bits above 42949672 ms. For example, 1500 of 6000 ms gives 25 percent.
        const uint32_t spent = TickClock::NowMs() - GetTimedWaitStart();
        if (spent < length)
            SetDialogProgress(static_cast<int32_t>(uint64_t{spent} * 100 / length));
        else
            CloseDialog();
        break;
    }
    case DIALOG_BUSY: {
        // Progress is read once so that the tests agree on one value. 100 or more ends the wait,
        // and a negative value marks a failed upload.
        const int16_t progress = task->GetTransfer().GetProgress();
        if (progress >= 100)
            CloseDialog();
        else if (progress < 0)
            ShowFailure(task->GetTransfer().GetUploadErrorText());
        else
            SetDialogProgress(progress);
        break;
    }
    default:
        break;
    }
    // The mode is read again because the switch may have closed the dialog or turned it into an
    // error.
    const int32_t shown = GetDialogMode();
    // Depends on the numeric order of the modes. Until the unit is synchronised, those from
    // DIALOG_RETRIEVING to DIALOG_BUSY and DIALOG_ERROR stay up, and the others give way to the
    // retrieving dialog. A failure thus remains until the user confirms it.
    if (task->IsSynchronized()) {
        if (shown == DIALOG_RETRIEVING)
            CloseDialog();
    } else if (shown < DIALOG_RETRIEVING || (shown > DIALOG_BUSY && shown != DIALOG_ERROR)) {
        ShowRetrievingDialog();
    }
}

// Branches that do not return pass the notification on to the base class, so becoming active
// refreshes the window here and is then handled there too.
bool SysExUnitBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateNameText();
        CheckDialogMode();
        UpdateFaders(0xFF);
        UpdateClockShown();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender->GetParent() == &GetDialog()) {
            if (AnswerNotDetected(id))
                return true;
            // After the error is confirmed, the state is checked at once, so a dialog that is
            // still needed appears without waiting for the next update.
            if (id == DialogBall::ID_OK && GetDialogMode() == DIALOG_ERROR) {
                CloseDialog();
                CheckDialogMode();
                return true;
            }
        }
        // The widget id becomes a fader index counted from 0. The press is consumed even when no
        // editor is open.
        if (id >= ID_FIRST_FADER && id < ID_FIRST_FADER + FADER_COUNT) {
            if (AlgoBall* editor = GetEditor())
                editor->SelectFader(id - ID_FIRST_FADER, false);
            return true;
        }
        // The sender is compared with the page's own tab, because another widget might carry an id
        // from the same range.
        if (id >= ID_LIBRARY && id <= ID_ENGINE && GetTopPage(id) && sender == &GetTopPage(id)->Tab()) {
            ShowPage(id);
            return true;
        }
    } else if (code == NOTIFY_PARAM_UNAVAILABLE) {
        // The cast is unchecked, so whoever sends this code must pass a ParamField as the sender.
        AssignFaderFromField(static_cast<ParamField*>(sender), TOUCHED_FADER);
        return true;
    }
    return DeviceBaseBall::Notify(code, sender, argument);
}

void SysExUnitBall::UpdateClockShown()
{
    DeviceHost* host = DeviceHost::Get();
    const bool shown = host && host->IsAutomationReadOrWrite();
    // Visibility is set only when it changes, as this runs with each distribution of changes.
    if (m_clock.IsVisible() != shown)
        m_clock.SetVisible(shown);
}

// The stamp counts rounds in which a name of this preset type changed. A caller keeps the last
// value and compares. An unknown type gives 0.
uint32_t SysExUnitBall::GetEngineChangeStamp(uint8_t presetType)
{
    return presetType < PRESET_TYPES ? m_changeStamps[presetType] : 0;
}

void SysExUnitBall::DistributeChangedParams()
{
    if (SysExUnitTask* task = GetUnitTask()) {
        // A widget's answer may reach this again: the walk works on its own list.
        std::vector<ParamAddress> changes = std::move(m_walk);
        task->TakeParamChanges(changes);   // by ascending (type, group), then id
        // Name changes are gathered per type first, so several changed name ids in one round raise
        // the stamp by one, not once per id.
        bool nameMoved[PRESET_TYPES] = {};
        for (const ParamAddress& a : changes)
            if (a.group == GENERAL_GROUP && a.type < PRESET_TYPES && a.id >= 0 && a.id < NAME_IDS)
                nameMoved[a.type] = true;
        for (uint8_t type = 0; type < PRESET_TYPES; ++type) {
            if (!nameMoved[type])
                continue;
            ++m_changeStamps[type];
            UpdateFaders(0xFF);
            task->RefreshFaders();
        }
        // The links are notified after the stamps and faders are up to date, so a widget that
        // answers finds the new state. Addresses whose group or parameter does not exist are
        // skipped.
        for (const ParamAddress& a : changes) {
            ParamGroupBase* group = GetParamGroup(a.type, a.group);
            if (Param* param = group ? group->FindParam(a.id) : nullptr)
                param->NotifyLinks();
        }
        // The emptied list goes back to the member so that its memory serves the next round. A
        // nested call in the meantime finds the member empty and works on its own list.
        changes.clear();
        m_walk = std::move(changes);
    }
    // From here on the work is done without a task as well, which lets CheckDialogMode report a
    // unit that is not detected.
    if (GetServicesStamp() != m_nameStamp)
        UpdateNameText();
    CheckDialogMode();
    UpdateClockShown();
    PollSnmpView();
}

std::string SysExUnitBall::GetEventFieldText(const RecallEvent& event, int column)
{
    return DirectoryRecallEvents::FieldText(GetSyncTask(), GetTypeName(), GetTypeName().c_str(), m_kinds, event,
                                            column);
}

int32_t SysExUnitBall::StepEventKind(int32_t kind, int32_t step)
{
    // Steps stop at the ends and do not wrap: with three kinds, 2 + 1 stays 2 and 0 - 1 stays 0.
    return std::clamp(kind + step, 0, static_cast<int32_t>(m_kinds.size()) - 1);
}

int32_t SysExUnitBall::StepEventBank(int32_t kind, int32_t number, int32_t step)
{
    return DirectoryRecallEvents::StepBank(GetSyncTask(), kind, number, step);
}

int32_t SysExUnitBall::StepEventNumber(int32_t kind, int32_t number, int32_t step)
{
    return DirectoryRecallEvents::StepNumber(GetSyncTask(), kind, number, step);
}

// Does nothing unless the event is a recall for this slot, with a known kind and a number from 1
// to HIGHEST_PRESET. The kind is passed on as the preset type.
void SysExUnitBall::ExecuteEvent(const RecallEvent& event)
{
    SyncBaseTask* task = GetSyncTask();
    if (!task || event.m_slot != GetSlotIndex() || !event.IsRecall() || event.m_kind >= m_kinds.size()
        || event.m_number == 0 || event.m_number > HIGHEST_PRESET)
        return;
    task->PresetCommand(event.m_kind, event.m_number, 0, 1);
}

// Restores the state for a point in time by running just the last recall of each kind up to and
// including it. With recalls of one kind at 1, 5 and 9 seconds and a time of 6, only the one at 5
// runs.
void SysExUnitBall::ChaseEvents(EventRKey* key, Timecode time)
{
    if (!key)
        return;
    std::vector<int> latest(m_kinds.size(), -1);
    RecallEvent event;
    const int count = key->GetCount();
    // The walk ends at the first event later than the time, so the key must hold its events in
    // time order. An entry left at -1 marks a kind without a recall.
    for (int i = 0; i < count && key->GetEvent(i, event) && !(event.m_time > time); ++i)
        if (event.m_slot == GetSlotIndex() && event.IsRecall() && event.m_kind < latest.size())
            latest[event.m_kind] = i;
    for (int index : latest)
        if (index >= 0 && key->GetEvent(index, event))
            ExecuteEvent(event);
}

bool SysExUnitBall::IsEventReady()
{
    SnmpView_DevBase* view = GetSnmpView();
    return view && view->Get(SnmpView::STATUS) < SnmpView_DevBase::STATUS_WARNING;
}

// A missing or unlinked unit counts as a full error of 100. Otherwise the meter value is clamped
// to the scale and turned into a percentage, so half of LEVEL_SCALE gives 50.
int32_t SysExUnitBall::GetErrorLevel()
{
    SysExUnitTask* task = GetUnitTask();
    if (!task || task->GetLinkState() != SysExUnitTask::LINK_LINKED)
        return 100;
    return std::clamp(task->GetMeterValue(ERROR_KIND, 0), 0, LEVEL_SCALE) * 100 / LEVEL_SCALE;
}

int32_t SysExUnitBall::GetWarningLevel()
{
    SysExUnitTask* task = GetUnitTask();
    // Here an unlinked unit gives 0, since GetErrorLevel already reports it. Being linked but not
    // yet synchronised is the full warning.
    if (!task || task->GetLinkState() != SysExUnitTask::LINK_LINKED)
        return 0;
    if (!task->IsSynchronized())
        return 100;
    return std::clamp(task->GetMeterValue(WARNING_KIND, 0), 0, LEVEL_SCALE) * 100 / LEVEL_SCALE;
}

void SysExUnitBall::DeleteMonitor()
{
    if (!m_monitor)
        return;
    // The monitor is told that it is no longer shown before it is destroyed, the counterpart of
    // the message in CreateMonitor.
    m_monitor->Notify(NOTIFY_PAGE_ACTIVE, m_monitor.get(), 0);
    m_monitor.reset();
}

// An existing monitor is removed first, so there is at most one. A null parent therefore just
// deletes it.
void SysExUnitBall::CreateMonitor(UiBall* parent)
{
    DeleteMonitor();
    if (!parent)
        return;
    m_monitor = MakeMonitor(parent);
    if (!m_monitor)
        return;
    // The monitor is told that it is shown only if the parent and all the balls above it are
    // visible; one hidden ancestor is enough to withhold the message.
    bool shown = true;
    for (UiBall* ball = parent; ball; ball = ball->GetParent())
        shown = shown && ball->IsVisible();
    if (shown)
        m_monitor->Notify(NOTIFY_PAGE_ACTIVE, m_monitor.get(), 1);
}

void SysExUnitBall::SetUserFaderParam(AlgoBall* editor, int fader, int32_t id)
{
    if (!editor || !ValidFader(fader))
        return;
    // The assignment is itself a parameter of the general group: fader 2 is stored under id 34 + 2
    // = 36, and its value is the id of the parameter the fader moves.
    ChangeParamValue(editor->m_PresetType, GENERAL_GROUP, FADER_IDS + fader, id);
}

// The address is reset first, so the caller gets the default one when there is no editor, the
// fader is invalid or nothing is assigned. The stored id counts within the editor's own group, and
// an id that this group lacks is dropped.
void SysExUnitBall::GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address)
{
    address = ParamAddress{};
    if (!editor || !ValidFader(fader))
        return;
    const int32_t id = GetParamValue(editor->m_PresetType, GENERAL_GROUP, FADER_IDS + fader);
    ParamGroupBase* group = GetParamGroup(editor->m_PresetType, editor->m_ParamGroup);
    if (group && id >= 0 && group->GetParam(id))
        address = ParamAddress{editor->m_PresetType, editor->m_ParamGroup, id};
}

// Without an editor the assignment is left as the caller passed it.
void SysExUnitBall::GetFaderParam(int fader, FaderAssignment& assignment)
{
    if (AlgoBall* editor = GetEditor())
        editor->GetFaderParam(fader, assignment.address);
}

int32_t SysExUnitBall::GetSelectedBank() const
{
    return m_selectedPresetType < PRESET_TYPES ? m_selectedBank[m_selectedPresetType] : 0;
}

// A bank outside the range is ignored and the old one stays, which keeps the stored bank usable as
// an index into the selected presets.
void SysExUnitBall::SetSelectedBank(int32_t bank)
{
    if (m_selectedPresetType < PRESET_TYPES && bank >= 0 && bank < BANKS)
        m_selectedBank[m_selectedPresetType] = static_cast<uint8_t>(bank);
}

// The preset is remembered per type and bank, so going back to a bank brings back the preset last
// chosen in it.
int32_t SysExUnitBall::GetSelectedPreset() const
{
    if (m_selectedPresetType >= PRESET_TYPES)
        return 0;
    return m_selectedPreset[m_selectedPresetType][m_selectedBank[m_selectedPresetType]];
}

void SysExUnitBall::SetSelectedPreset(int32_t preset)
{
    if (m_selectedPresetType < PRESET_TYPES)
        m_selectedPreset[m_selectedPresetType][m_selectedBank[m_selectedPresetType]] = static_cast<int16_t>(preset);
}

void SysExUnitBall::SetMeterLabels(const std::array<const char*, METER_ROWS>& labels)
{
    // A null label is stored as an empty text, so readers of the labels need no null test.
    for (size_t i = 0; i < labels.size(); ++i)
        m_meterLabels[i] = labels[i] ? labels[i] : "";
}
