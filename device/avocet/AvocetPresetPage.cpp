/*
 * Carries a preset action from the list to the unit's task and brings the unit's answer back to
 * the user. An action first leaves its header in m_target, which the command, the Yes answer and
 * the keypads then work from. Store and delete may wait in m_pendingCommand for that answer, while
 * a recall goes out at once and Tick watches the task's reply count until it changes or the polls
 * run out. Names typed in the keypads go out as string parameters, and group names as bank
 * commands under the task mutex.
 */
#include "device/avocet/AvocetPresetPage.h"

#include "device/DeviceHost.h"
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetRoutingPage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/widgets/DialogBall.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t ALL_FADERS = 0xFF;

}  // namespace

const char* AvocetPresetPage::KindName(int form, int kind) const
{
    // The kind is checked before it indexes the tables, and a null entry becomes "", so callers
    // can hand the result straight to a %s.
    if (kind < 0 || kind >= AvocetPresetWords::KINDS)
        return "";
    const size_t k = static_cast<size_t>(kind);
    const char* name = form == 0 ? m_words.titles[k] : form == 1 ? m_words.words[k] : m_words.questions[k];
    return name ? name : "";
}

std::string AvocetPresetPage::CurrentText(const AvocetPresetWords::TextRange& range, int kind)
{
    if (!GetDevice() || range.count <= 0)
        return "";
    // The last parameter is inclusive: first 10 with count 8 reads 10 to 17. A range type of -1
    // falls back to the kind itself.
    return GetDevice()->GetParamString(static_cast<uint8_t>(range.type >= 0 ? range.type : kind), range.group,
                                       range.first, range.first + range.count - 1);
}

void AvocetPresetPage::Command(int user, int command)
{
    AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr;
    if (!task)
        return;
    // The key holds the task's mutex until the method returns, so the command is queued under the
    // lock.
    Mutex::Key key(task->GetMutex());
    task->UIPresetCommand(m_target.m_presetType, user, m_target.m_presetNumber, command);
}

void AvocetPresetPage::OnAction(const AvocetPresetHeader& header)
{
    m_target = header;
    // The commands name the type shown: a listed header carries the unit's own filing type.
    if (GetDevice())
        m_target.m_presetType = GetDevice()->GetLibraryPresetType();
    // Taken from the bank number with its user base added, so bank 31 is not a user bank and bank
    // 32 is the first one.
    const bool user = header.m_bankNumber >= AvocetBankInfo::USER_BANK_BASE;
    const char* word = KindName(2, m_target.m_presetType);
    char text[300];
    switch (GetKind()) {
    case Kind::RECALL: {
        AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr;
        // One recall at a time: while polls remain, another action is ignored, since the wait
        // keeps only one target and one reply count.
        if (!task || m_recallPolls >= 0)
            return;
        // The count is read before the command goes out; read afterwards, it could already include
        // a quick answer, and the wait would then run to its end.
        m_recallCount = task->GetPresetCommandReplyCount();
        Command(user ? 1 : 0, 0);
        if (DeviceHost* host = DeviceHost::Get())
            host->RecordRecallEvent(GetDevice()->GetSlotIndex(), static_cast<uint8_t>(m_target.m_presetType),
                                    static_cast<uint16_t>(header.m_presetNumber));
        m_recallPolls = RECALL_POLLS;
        // Tick's clock is not known here, so the first tick only notes its time and the polling
        // interval starts from there.
        m_pollStarted = false;
        // The unit answers on the task's thread; the window keeps running under this dialog meanwhile.
        m_busy.Printf("Recalling %s preset.\nPlease wait...", KindName(1, m_target.m_presetType));
        m_busy.Show(GetDevice(), false, 0, 0);
        break;
    }
    case Kind::STORE:
        // An unused slot in a user bank has nothing to overwrite, so its store goes out without a
        // question.
        if (!user || header.m_used == 0) {
            if (GetDevice())
                GetDevice()->SetSelectedPreset(static_cast<uint16_t>(header.m_presetNumber));
            Command(1, 1);
            break;
        }
        // Eight presets make one group in the label, both parts counted from 1: number 13 reads
        // U2-6, as 13 / 8 + 1 is 2 and 13 % 8 + 1 is 6.
        std::snprintf(text, sizeof text, "Store %s preset overwriting old user preset:\nU%d-%d  %s\n\nAre you sure?",
                      word, header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1, header.m_name.c_str());
        m_pendingCommand = 1;
        Ask(text);
        break;
    case Kind::DELETE:
        // Only a used preset in a user bank can be deleted; for anything else no question is asked
        // and no command is sent.
        if (!user || header.m_used == 0)
            break;
        std::snprintf(text, sizeof text, "Delete %s user preset:\nU%d-%d  %s\n\nAre you sure?", word,
                      header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1, header.m_name.c_str());
        m_pendingCommand = 2;
        Ask(text);
        break;
    }
}

void AvocetPresetPage::OnAnswer(int32_t button)
{
    // The pending command is cleared before the button is looked at, so one question sends at most
    // one command and a No leaves nothing behind for a later answer. The preset it acts on is
    // still the one in m_target.
    const int command = m_pendingCommand;
    m_pendingCommand = 0;
    if (command != 0 && button == DialogBall::ID_YES)
        Command(1, command);
}

void AvocetPresetPage::OnEditButton(int32_t id)
{
    if (!GetDevice())
        return;
    const int kind = GetDevice()->GetLibraryPresetType();
    char label[80];
    if (id == ID_NAME) {
        // The id given to OpenNameEntry is what OnNameEntered later tests to tell a name, a
        // comment and a group apart.
        std::snprintf(label, sizeof label, "Current %s Name", KindName(0, kind));
        const std::string start = m_words.currentTexts && kind < AvocetPresetWords::KINDS
                                      ? CurrentText(m_words.names[static_cast<size_t>(kind)], kind)
                                      : m_target.m_name;
        OpenNameEntry(id, label, start, NAME_CHARS);
    } else if (id == ID_INFO) {
        std::snprintf(label, sizeof label, "Current %s Comment", KindName(0, kind));
        const std::string start = m_words.currentTexts && kind < AvocetPresetWords::KINDS
                                      ? CurrentText(m_words.comments[static_cast<size_t>(kind)], kind)
                                      : m_comment;
        OpenNameEntry(id, label, start, COMMENT_CHARS);
    } else if (id == ID_GROUP) {
        std::snprintf(label, sizeof label, "Current %s Group", KindName(0, kind));
        const auto* row = GetGroupList().GetSelectedRow();
        // The group must lie inside the bank's name list before it is used as an index; without
        // such a row the keypad starts empty.
        const bool named = m_words.currentTexts && row && !row->null && row->group >= 0
                           && row->group < static_cast<int>(row->bank.m_groupNames.size());
        OpenNameEntry(id, label, named ? row->bank.m_groupNames[static_cast<size_t>(row->group)] : "", GROUP_CHARS);
    }
}

void AvocetPresetPage::OnNameEntered(int32_t user, const std::string& text)
{
    AvocetDevice* device = GetDevice();
    if (!device)
        return;
    const int kind = device->GetLibraryPresetType();
    if (user == ID_NAME || user == ID_INFO) {
        (user == ID_NAME ? m_target.m_name : m_comment) = text;
        // Kept in full in both the member and the field, unlike ShowPresetInfo, which shortens the
        // text to the field's width.
        if (user == ID_NAME && m_words.namesShownAtOnce) {
            m_currentName = text;
            GetCurrentNameField().SetText(text.c_str(), true);
        }
        if (kind < 0 || kind >= AvocetPresetWords::KINDS)
            return;
        const AvocetPresetWords::TextRange& range =
            (user == ID_NAME ? m_words.names : m_words.comments)[static_cast<size_t>(kind)];
        // A kind with a count of 0 has no text parameters, so its text is remembered in the page
        // but not sent.
        if (range.count > 0)
            device->SetParamString(static_cast<uint8_t>(range.type >= 0 ? range.type : kind), range.group,
                                   range.first, range.first + range.count - 1, text.c_str());
        return;
    }
    if (user != ID_GROUP)
        return;
    AvocetSyncTask* task = device->GetAvocetTask();
    if (!task)
        return;
    // These defaults rename by the last preset acted on, in the first user bank; with currentTexts
    // the selected group's row replaces bank, number and type.
    int bank = AvocetBankInfo::USER_BANK_BASE, number = m_target.m_presetNumber, type = m_target.m_presetType;
    if (m_words.currentTexts) {
        AvocetGroupListBoxBall& list = GetGroupList();
        const auto* selected = list.GetSelectedRow();
        if (!selected || selected->null || selected->group < 0
            || selected->group >= static_cast<int>(selected->bank.m_groupNames.size()))
            return;
        // Bank and group are copied out now because `selected` points into the list's own rows,
        // which SetRows replaces below.
        bank = selected->bank.m_bankNumber;
        number = selected->group;
        type = kind;
        // The list shows the new name at once; the unit's directory follows.
        std::vector<AvocetLibraryLists::BankRow> rows;
        int selection = -1;
        // The list hands out read-only rows, so they are copied, changed and set again. The
        // selected row is found by its address, and its position is passed back so that the
        // selection survives.
        for (size_t r = 0; r < list.RowCount(); ++r) {
            rows.push_back(*list.GetRow(static_cast<int>(r)));
            if (list.GetRow(static_cast<int>(r)) == selected)
                selection = static_cast<int>(r);
        }
        // Each row carries its own copy of its bank's group names, so every row of that bank is
        // changed, not just the selected one.
        for (auto& row : rows)
            if (!row.null && row.bank.m_bankNumber == bank)
                row.bank.m_groupNames[static_cast<size_t>(number)] = text;
        list.SetRows(std::move(rows), selection);
    }
    // The lock is taken only now, after the list work, and covers just the queueing of the rename.
    Mutex::Key key(task->GetMutex());
    task->UIBankCommand(bank, type, number, 3, text.c_str());
}

bool AvocetPresetPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (m_words.kindFollowsEngine && code == NOTIFY_PAGE_ACTIVE && sender == this && argument != 0 && GetDevice()) {
        AvocetDevice* device = GetDevice();
        const int kind = device->GetLibraryPresetType();
        // Taking the engine's index off its kind gives the first engine's kind: if kind 5 is
        // engine index 2, the first is 3, and selected engine 1 then gives kind 4. A kind that
        // belongs to no engine gives -1 and is left alone.
        const int first = device->GetEngineOfPresetType(kind) >= 0 ? kind - device->GetEngineOfPresetType(kind) : -1;
        if (first >= 0)
            device->SetLibraryPresetType(static_cast<uint8_t>(first + device->GetSelectedEngine()));
    }
    // The base class runs last, so it already finds the new preset type.
    return AvocetLibraryBasePage::Notify(code, sender, argument);
}

void AvocetPresetPage::EndRecallWait()
{
    m_recallPolls = -1;
    // The parent is fetched before Detach takes the dialog off it, because it must be redrawn
    // where the dialog stood.
    UiBall* cover = m_busy.GetParent();
    m_busy.Detach();
    if (cover)
        cover->Invalidate();
}

bool AvocetPresetPage::Tick(uint32_t count, uint32_t now)
{
    if (m_recallPolls >= 0 && GetDevice()) {
        if (!m_pollStarted) {
            // The first tick of a wait only sets the starting time.
            m_pollStarted = true;
            m_lastPoll = now;
        } else if (now - m_lastPoll >= RECALL_POLL_MS) {
            m_lastPoll = now;
            AvocetSyncTask* task = GetDevice()->GetAvocetTask();
            char text[300];
            // Any difference counts as an answer, so a wrapped counter still works. With no task
            // at hand the poll counts as unanswered and the wait still ends.
            if (task && task->GetPresetCommandReplyCount() != m_recallCount) {
                // The wait is closed before the answer is handled, so a warning does not come up
                // while the busy dialog is still attached.
                EndRecallWait();
                OnRecallAnswer(m_target.m_presetType, task->GetPresetReplyResult(0));
            } else if (--m_recallPolls < 0) {
                EndRecallWait();
                const std::string who = m_words.warnsTypeName ? GetDevice()->GetTypeName() : GetDevice()->GetDeviceName();
                std::snprintf(text, sizeof text, "The %s did not respond to the recall command.", who.c_str());
                SysLog::Write("%s: recall answer -1: %s", m_words.logName, text);
                Warn(text);
            }
        }
    }
    return AvocetLibraryBasePage::Tick(count, now);
}

void AvocetPresetPage::OnRecallAnswer(int kind, int result)
{
    AvocetDevice* device = GetDevice();
    if (result == 0) {
        // The shift binds tighter than the &, so this tests bit `kind`: a mask of 5 covers kinds 0
        // and 2. The range check comes first and keeps the shift valid.
        if (device && kind >= 0 && kind < AvocetPresetWords::KINDS && (m_words.loadMovesFaders >> kind & 1) != 0)
            device->UpdateFaders(ALL_FADERS);
        return;
    }
    const AvocetPresetWords::RateRefusal& refusal = m_words.rateRefusal;
    if (result == RATE_REFUSED && refusal.text) {
        if (kind != refusal.kind)
            return;
        // Starts as all zeros, so without a task the message simply has no speaker set lines.
        std::array<uint8_t, SPEAKER_SETS> configurations{};
        if (AvocetSyncTask* task = device ? device->GetAvocetTask() : nullptr)
            for (int n = 0; n < SPEAKER_SETS; ++n)
                configurations[static_cast<size_t>(n)] = task->GetPresetReplyResult(n + 1);
        // Byte 0 of the reply is the result itself, so speaker set 1 was read from byte 1.
        const std::string text = RateRefusalText(configurations);
        SysLog::Write("%s: recall answer %d: %s", m_words.logName, result, text.c_str());
        Warn(text);
        return;
    }
    WarnNotLoaded(kind, result);
}

std::string AvocetPresetPage::RateRefusalText(const std::array<uint8_t, SPEAKER_SETS>& configurations) const
{
    const AvocetPresetWords::RateRefusal& refusal = m_words.rateRefusal;
    std::string text = refusal.text ? refusal.text : "";
    // Configuration 0 adds no line, and numbering follows the position: {0, 2, 0} adds a single
    // line, for Speaker Set 2.
    for (int n = 0; n < SPEAKER_SETS && refusal.setName; ++n) {
        const uint8_t configuration = configurations[static_cast<size_t>(n)];
        if (configuration != 0)
            text += "\nSpeaker Set " + std::to_string(n + 1) + " is " + refusal.setName(configuration);
    }
    return text;
}

void AvocetPresetPage::WarnNotLoaded(int kind, int result)
{
    char text[300];
    std::snprintf(text, sizeof text, "Could not load %s preset.\nThe preset may have been corrupted.",
                  KindName(1, kind));
    SysLog::Write("%s: recall answer %d: %s", m_words.logName, result, text);
    Warn(text);
}

void AvocetPresetPage::ShowPresetInfo()
{
    AvocetDevice* device = GetDevice();
    if (!device || !m_words.currentTexts)
        return;
    const auto* row = GetPresetList().GetSelectedRow();
    const bool selected = row && !row->null;
    // Without a selected preset the device is told number 0.
    device->SetSelectedPreset(static_cast<uint16_t>(selected ? row->header.m_presetNumber : 0));
    const auto* group = GetGroupList().GetSelectedRow();
    const bool named = group && !group->null && group->group >= 0
                       && group->group < static_cast<int>(group->bank.m_groupNames.size());
    m_currentGroup = named ? group->bank.m_groupNames[static_cast<size_t>(group->group)] : "N/A";
    const int type = device->GetLibraryPresetType();
    const bool engine = device->GetEngineOfPresetType(type) >= 0;
    // Only the shown text is shortened to the field's width; the members keep the full text for
    // their getters.
    auto fit = [](StaticBall& field, const std::string& text) {
        field.SetText(AvocetRouteIOBlock::FitLabel(text, field.Width(), field.TextFont()).c_str(), true);
    };
    // The delete page leaves the current name and comment as they were and does not read them from
    // the unit.
    if (GetKind() != Kind::DELETE) {
        const bool known = type >= 0 && type < AvocetPresetWords::KINDS;
        m_currentName = known ? CurrentText(m_words.names[static_cast<size_t>(type)], type) : "";
        m_currentComment = known ? CurrentText(m_words.comments[static_cast<size_t>(type)], type) : "";
        fit(GetCurrentNameField(), m_currentName);
    }
    fit(GetPresetNameField(), selected ? row->header.m_name : "<None>");
    // The algorithm is named only for engine kinds; for others the field is cleared so that no
    // earlier name stays on show.
    GetAlgorithmField().SetText(engine && selected ? device->GetAlgorithmName(row->header.m_algorithmType) : "", true);
    if (GetKind() == Kind::RECALL)
        GetInfoMark().SetVisible(selected && !row->header.m_comment.empty());
}
