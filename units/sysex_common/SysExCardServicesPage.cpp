/*
 * Runs the memory card page, where format, dump and grab each need a confirmation first. Pressing
 * a button stores the action in m_pending and shows the dialog; "Yes" closes it and Carry starts
 * the stored action on the unit's task. The texts, the waits and the two transfer functions come
 * from m_look, so one page serves units with different transfers.
 */
#include "units/sysex_common/SysExCardServicesPage.h"

#include "device/DeviceHost.h"
#include "device/pages/PageBuilder.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <string>

namespace {

constexpr PlaceRect kCardRect = {10, 10, 0, 0};
constexpr int32_t DESKTOP_PC = 0;

}  // namespace

bool SysExCardServicesPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                       UiBall* parent, SysExUnitBall* device)
{
    m_device = device;
    bool ok = AddPage(id, "Card", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    PanelBall* panel = nullptr;
    ok &= BuildPanel(this, nullptr, PagePanel{kCardRect, "Memory Card Services", m_look.places}, &panel);
    // The file services read and write the documents folder of a desktop PC; a controller has none.
    DeviceHost* host = DeviceHost::Get();
    if (panel && host && host->GetHardwareMode() == DESKTOP_PC)
        ok &= BuildPlaces(panel, nullptr, m_look.desktopPlaces);
    if (!ok)
        SysLog::Write("ERROR: SysExCardServicesPage::CreatePage(): the page could not be made");
    return ok;
}

void SysExCardServicesPage::Ask(const char* question, int16_t action)
{
    // The question is passed as an argument, not as the format, so a percent sign in it is printed
    // as it is.
    m_dialog.Printf("%s", question ? question : "");
    m_dialog.ShowPlain(this, DialogBall::ID_YES, DialogBall::ID_NO);
    m_pending = action;
}

void SysExCardServicesPage::Carry()
{
    SysExUnitTask* task = m_device ? m_device->GetUnitTask() : nullptr;
    if (!m_device || !task)
        return;
    if (m_pending == ACTION_FORMAT) {
        // The wait takes the task's transfer count first: the unit may answer at once.
        m_device->ShowTransferWait(m_look.formatWait);
        task->MediaCommand(1, 0, 0, 1, nullptr, 0);
        return;
    }
    const bool grab = m_pending == ACTION_GRAB;
    const Transfer transfer = grab ? m_look.grab : m_look.dump;
    // A dump runs only if the pending action is the one m_look names, and a transfer that is not
    // set does nothing.
    if (!transfer || (!grab && m_pending != m_look.dumpAction))
        return;
    DeviceHost* host = DeviceHost::Get();
    // Without a host the path is an empty string, so the transfer still receives a valid pointer.
    // The string lives until this method returns.
    const std::string path = host ? host->GetDocumentsPathOf(m_look.fileName ? m_look.fileName : "") : std::string();
    transfer(*task, path.c_str());
    m_device->ShowBusyWait(grab ? m_look.grabWait : m_look.dumpWait);
}

bool SysExCardServicesPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_RELEASED)
        return true;
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);
    const int32_t id = sender->GetId();
    // Dialog buttons are told apart by their parent before any page id is compared, so an id
    // shared with a page button cannot start the wrong action.
    if (sender->GetParent() == &m_dialog) {
        if (id == DialogBall::ID_YES) {
            // The dialog is detached before Carry puts up a wait, so the question is gone by then.
            m_dialog.Detach();
            Carry();
        } else if (id == DialogBall::ID_NO) {
            m_dialog.Detach();
        }
        return true;
    }
    switch (id) {
    case ID_FORMAT:
        Ask(FORMAT_QUESTION, ACTION_FORMAT);
        break;
    case ID_DUMP:
        // No question is asked for a transfer the unit's look does not provide.
        if (m_look.dump)
            Ask(m_look.dumpQuestion, m_look.dumpAction);
        break;
    case ID_GRAB:
        if (m_look.grab)
            Ask(m_look.grabQuestion, ACTION_GRAB);
        break;
    default:
        break;
    }
    return true;
}
