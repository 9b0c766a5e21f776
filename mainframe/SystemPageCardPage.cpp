/*
 * Builds the page's buttons from one table and turns a press into a card format or a file copy, in
 * two steps. Notify records the choice in m_pending, m_viaDisk and m_sizeCode and puts up the
 * question; CarryOut reads those fields back when Yes arrives, so they must be set before the
 * dialog is shown. The work then goes one of two ways: a blocking call to the disk service, whose
 * result is known on return, or a media command to the frame task followed by a wait display. No
 * takes the dialog down and sends nothing.
 */
#include "mainframe/SystemPageCardPage.h"

#include "comm/net/HvcomDisk.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <memory>

namespace {

using CardPage = SystemPage::MainPage::CardPage;

constexpr int32_t kDiskCommandBase = 50;   // the memory card's commands of the disk service
constexpr int kMediumCard = 1;
constexpr int kCommandFormat = 0;
constexpr int kCommandCopyFile = 4;
constexpr char kDumpFile[] = "DUMPFILE.BIN";

constexpr const char* kFormatQuestion = "Insert a memory card in the Frame.\nFormat will overwrite any\n"
                                        "existing data on the card.\n\nContinue with format?";
constexpr const char* kDumpQuestion = "To dump a binary file to card\ninsert a disk in the Frame's disk drive\n"
                                      "with a file named 'DUMPFILE.BIN'.\nInsert a memory card in the Frame.\n"
                                      "Copy process will overwrite any\nexisting data on the card.\n\n"
                                      "Continue with copy?";

// CreatePage resolves these against the device: FIRST_GENERATION shows the button unless the frame
// is second generation, SERVICE_MODES needs a second-generation frame and a service or develop
// utility mode.
enum Presence { ALWAYS, FIRST_GENERATION, SERVICE_MODES };

// Rows stand in screen order, not id order; CreatePage finds each row's widget through its id, so
// rows can be moved freely, but an id must stay within BUTTONS of ID_FORMAT.
const struct {
    int32_t id;
    int32_t x, y;
    const char* lines[3];
    Presence presence;
} kButtons[] = {
    {CardPage::ID_FORMAT, 10, 45, {"Format Card", "with Empty", "Preset Banks"}, ALWAYS},
    {CardPage::ID_AUTO_LISTS, 110, 45, {"Format 1MB", "Card for Auto", "Lists"}, ALWAYS},
    {CardPage::ID_DUMP, 10, 155, {"Dump", "Binary File", "to Card"}, FIRST_GENERATION},
    {CardPage::ID_DOS_1440, 110, 155, {"Format Card", "with DOS", "1.44MB"}, SERVICE_MODES},
    {CardPage::ID_DOS_2000, 210, 155, {"Format Card", "with DOS", "2MB"}, SERVICE_MODES},
    {CardPage::ID_DOS_AUTO, 310, 155, {"Format Card", "with DOS", "Auto"}, SERVICE_MODES},
};

}  // namespace

DeviceBaseBall* CardPage::Device()
{
    return FindDeviceBall(this);
}

// Maps an id to its array slot, 1004 to index 4 for example. An id out of range yields the first
// button, so the reference is valid but may be the wrong button; Notify therefore checks the range
// itself.
ButtonBall& CardPage::Button(int32_t id)
{
    const int32_t index = id - ID_FORMAT;
    return m_buttons[static_cast<size_t>(index < 0 || index >= BUTTONS ? 0 : index)];
}

bool CardPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                          UiBall* parent)
{
    // Results are gathered with &=, which does not short-circuit, so the remaining widgets are
    // still attempted after one fails.
    bool ok = AddPage(id, "Card", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ok &= m_panel.Create(10, 10, Width() - 10, Height() - 10, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    ok &= m_title.CreateLabel(10, 5, "Memory Card Services", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                              COLOR_TEXT, &m_panel);
    DeviceBaseBall* device = Device();
    // With no device found this is false, and the page shows the first-generation set of buttons.
    const bool secondGeneration = device && device->IsGen2Frame();
    DeviceHost* host = DeviceHost::Get();
    const int32_t utility = host ? host->GetUtilityMode() : 0;
    const bool serviceMode = utility == DeviceHost::UTILITY_SERVICE || utility == DeviceHost::UTILITY_DEVELOP;
    for (const auto& b : kButtons) {
        ButtonBall& button = Button(b.id);
        ok &= button.Create(b.id, nullptr, b.x, b.y, SKIN_HUGE, COLOR_FACE, &m_panel);
        button.SetTexts(b.lines[0], b.lines[1], b.lines[2]);
        const bool present = b.presence == ALWAYS || (b.presence == FIRST_GENERATION && !secondGeneration) ||
                             (b.presence == SERVICE_MODES && secondGeneration && serviceMode);
        // Buttons that do not apply are created and then hidden, so the array has the same layout
        // on each frame.
        button.SetVisible(present);
    }
    if (!ok)
        SysLog::Write("ERROR: CardPage::CreatePage(): the page could not be made");
    return ok;
}

void CardPage::Ask(const char* question)
{
    // The question goes through "%s" so that its text is not read as a format string.
    m_dialog.Printf("%s", question);
    m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
}

// Blocks until the service answers. The service object belongs to this call and is released on
// return.
int32_t CardPage::FormatViaDiskService(int32_t sizeCode)
{
    // This frame's own service: the page may be shown while another slot is the current one.
    DeviceBaseBall* device = Device();
    std::unique_ptr<HvcomDisk> disk(device ? device->NewDiskService() : nullptr);
    if (!disk)
        return NO_DISK_SERVICE;
    if (disk->formatDisk(sizeCode, nullptr, nullptr, kDiskCommandBase))
        return 0;
    const int32_t status = disk->getDiskStatus();
    // A failed format may still leave a status of 0, which callers would read as success, so it is
    // replaced by DISK_ERROR.
    return status == 0 ? HvcomDisk::DISK_ERROR : status;
}

void CardPage::ShowMediaWait(const char* text, uint32_t mark)
{
    if (auto* frame = dynamic_cast<CondorBall*>(Device()))
        frame->GetMessageDialog().ShowMediaOperation(text, mark);
}

void CardPage::CarryOut()
{
    DeviceBaseBall* device = Device();
    // The disk path needs just the base device; the media path needs the CondorBall, because the
    // frame task hangs on it.
    auto* frame = dynamic_cast<CondorBall*>(device);
    SyncTask* task = frame ? frame->GetFrameTask() : nullptr;
    // Taken before the command goes: the frame's answer may come in before the wait is shown.
    const uint32_t mark = task ? task->GetMediaOperationCount() : 0;
    if (m_pending == PENDING_FORMAT && m_viaDisk) {
        // The dialog is taken down before the call because the format holds up the UI thread.
        // Success is silent; a non-zero result is shown on the device.
        m_dialog.Detach();
        const int32_t result = FormatViaDiskService(m_sizeCode);
        if (result != 0 && device)
            device->ShowTransferWaitCount("Format Card for Automation Lists", static_cast<uint8_t>(result));
        return;
    }
    if (m_pending == PENDING_FORMAT) {
        if (task)
            task->MediaCommand(kMediumCard, 0, kCommandFormat, 1, nullptr, 0);
        m_dialog.Detach();
        ShowMediaWait("Format card with empty preset banks", mark);
        return;
    }
    if (m_pending == PENDING_DUMP) {
        // The length leaves out the terminating null: 12 for "DUMPFILE.BIN".
        if (task)
            task->MediaCommand(kMediumCard, 0, kCommandCopyFile, 1, kDumpFile, static_cast<int>(sizeof kDumpFile - 1));
        m_dialog.Detach();
        ShowMediaWait("Dump binary file to memory card", mark);
    }
}

bool CardPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        // Ids are compared after the parent, so a widget elsewhere with the same id is not taken
        // for the dialog's Yes or No.
        if (sender->GetParent() == &m_dialog) {
            if (id == DialogBall::ID_YES) {
                CarryOut();
                return true;
            }
            if (id == DialogBall::ID_NO) {
                m_dialog.Detach();
                return true;
            }
        }
        // The range test must come before Button(id), which would turn a foreign id into the first
        // button; the pointer comparison then confirms the sender.
        if (sender->GetParent() == &m_panel && id >= ID_FORMAT && id < ID_FORMAT + BUTTONS && sender == &Button(id)) {
            switch (id) {
            case ID_FORMAT:
                m_pending = PENDING_FORMAT;
                m_viaDisk = 0;
                Ask(kFormatQuestion);
                break;
            case ID_DUMP:
                m_pending = PENDING_DUMP;
                Ask(kDumpQuestion);
                break;
            // The four remaining ids go through the disk service and differ just in size code.
            // ID_AUTO_LISTS gives SIZE_1000, code 3, and ID_DOS_2000 takes the final branch.
            default:
                m_pending = PENDING_FORMAT;
                m_viaDisk = 1;
                m_sizeCode = id == ID_DOS_AUTO ? SIZE_AUTO
                           : id == ID_AUTO_LISTS ? SIZE_1000
                           : id == ID_DOS_1440 ? SIZE_1440
                                               : SIZE_2000;
                Ask(kFormatQuestion);
                break;
            }
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
