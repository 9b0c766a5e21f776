#include "units/heron/HeronLibraryBasePage.h"

#include "device/DeviceHost.h"
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "device/avocet/AvocetSyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/widgets/DialogBall.h"
#include "units/heron/HeronSyncTask.h"

#include <cstdio>

namespace {

constexpr const char* const kTitleNames[] = {"System", "Scene", "Routing", "Engine 1", "Engine 2", "Meter 1", "Meter 2"};
constexpr const char* const kTextNames[] = {"system", "scene", "routing", "engine", "engine", "meter", "meter"};
constexpr int KINDS = 7;

}  // namespace

int32_t HeronLibraryBasePage::TextFirstId(int kind)
{
    // After each kind's first id: scene 78, routing 115, then engines 1..4 at their id bases.
    static constexpr int32_t kBases[] = {-1, 78, 115, 318, 456, 192, 255};
    return kind > 0 && kind < KINDS ? kBases[kind] + 1 : -1;
}

const char* HeronLibraryBasePage::KindName(int form, int kind)
{
    if (kind < 0 || kind >= KINDS)
        return "";
    return form == 0 ? kTitleNames[kind] : kTextNames[kind];
}

void HeronLibraryBasePage::Command(int id, int command)
{
    AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr;
    if (!task)
        return;
    Mutex::Key key(task->GetMutex());
    task->UIPresetCommand(m_target.m_presetType, id, m_target.m_presetNumber, command);
}

void HeronLibraryBasePage::OnAction(const AvocetPresetHeader& header)
{
    m_target = header;
    const bool user = header.m_bankNumber >= AvocetBankInfo::USER_BANK_BASE;
    const char* title = KindName(0, header.m_presetType);
    char text[300];
    switch (GetKind()) {
    case Kind::RECALL: {
        AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr;
        if (!task || m_recallPolls >= 0)
            return;
        m_recallCount = task->GetPresetCommandReplyCount();
        Command(user ? 1 : 0, 0);
        if (DeviceHost* host = DeviceHost::Get())
            host->RecordRecallEvent(GetDevice()->GetSlotIndex(), static_cast<uint8_t>(header.m_presetType),
                                    static_cast<uint16_t>(header.m_presetNumber));
        m_recallPolls = RECALL_POLLS;
        m_pollStarted = false;
        break;
    }
    case Kind::STORE:
        if (!user || header.m_used == 0) {
            Command(1, 1);
            break;
        }
        std::snprintf(text, sizeof text, "Store %s preset overwriting old user preset:\nU%d-%d  %s\n\nAre you sure?",
                      title, header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1, header.m_name.c_str());
        m_pendingCommand = 1;
        Ask(text);
        break;
    case Kind::DELETE:
        if (!user || header.m_used == 0)
            break;
        std::snprintf(text, sizeof text, "Delete %s user preset:\nU%d-%d  %s\n\nAre you sure?", title,
                      header.m_presetNumber / 8 + 1, header.m_presetNumber % 8 + 1, header.m_name.c_str());
        m_pendingCommand = 2;
        Ask(text);
        break;
    }
}

void HeronLibraryBasePage::OnAnswer(int32_t button)
{
    const int command = m_pendingCommand;
    m_pendingCommand = 0;
    if (command != 0 && button == DialogBall::ID_YES)
        Command(1, command);
}

void HeronLibraryBasePage::OnEditButton(int32_t id)
{
    if (!GetDevice())
        return;
    const char* kind = KindName(0, GetDevice()->GetLibraryPresetType());
    char label[80];
    if (id == ID_NAME) {
        std::snprintf(label, sizeof label, "Current %s Name", kind);
        OpenNameEntry(id, label, m_target.m_name, NAME_CHARS);
    } else if (id == ID_INFO) {
        std::snprintf(label, sizeof label, "Current %s Comment", kind);
        OpenNameEntry(id, label, m_comment, COMMENT_CHARS);
    } else if (id == ID_GROUP) {
        std::snprintf(label, sizeof label, "Current %s Group", kind);
        OpenNameEntry(id, label, "", GROUP_CHARS);
    }
}

void HeronLibraryBasePage::OnNameEntered(int32_t user, const std::string& text)
{
    if (user == ID_NAME || user == ID_INFO) {
        (user == ID_NAME ? m_target.m_name : m_comment) = text;
        const int kind = GetDevice() ? GetDevice()->GetLibraryPresetType() : 0;
        const int32_t first = TextFirstId(kind);
        if (first >= 0)
            GetDevice()->SetParamString(static_cast<uint8_t>(kind), 0, first, first + TEXT_PARAMS - 1, text.c_str());
    } else if (user == ID_GROUP) {
        AvocetSyncTask* task = GetDevice() ? GetDevice()->GetAvocetTask() : nullptr;
        if (!task)
            return;
        Mutex::Key key(task->GetMutex());
        task->UIBankCommand(AvocetBankInfo::USER_BANK_BASE, m_target.m_presetType, m_target.m_presetNumber, 3,
                            text.c_str());
    }
}

bool HeronLibraryBasePage::Tick(uint32_t count, uint32_t now)
{
    if (m_recallPolls >= 0 && GetDevice()) {
        if (!m_pollStarted) {
            m_pollStarted = true;
            m_lastPoll = now;
        } else if (now - m_lastPoll >= RECALL_POLL_MS) {
            m_lastPoll = now;
            AvocetSyncTask* task = GetDevice()->GetAvocetTask();
            char text[300];
            if (task && task->GetPresetCommandReplyCount() != m_recallCount) {
                m_recallPolls = -1;
                const int result = task->GetPresetReplyResult(0);
                if (result != 0) {
                    std::snprintf(text, sizeof text, "Could not load %s preset.\nThe preset may have been corrupted.",
                                  KindName(1, m_target.m_presetType));
                    SysLog::Write("HeronLibraryBasePage: recall answer %d: %s", result, text);
                    Warn(text);
                }
            } else if (--m_recallPolls < 0) {
                std::snprintf(text, sizeof text, "The %s did not respond to the recall command.",
                              GetDevice()->GetDeviceName().c_str());
                SysLog::Write("HeronLibraryBasePage: recall answer -1: %s", text);
                Warn(text);
            }
        }
    }
    return AvocetLibraryBasePage::Tick(count, now);
}
