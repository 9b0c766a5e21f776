/*
 * Shows the frame's network settings, and writes them back or resets the network card once the
 * user has agreed. Activating the page reads the values from the device, and finishing an address
 * edit validates the text and opens a question. m_pending and m_address hold the proposed change
 * until the dialog's Yes leads to CarryOut(); other answers reload the fields. The identifier is
 * checked and written without a question. A reset on a second-generation frame runs as a worker
 * job, and Tick() notices its end, reports an unsupported command and closes the upload service.
 */
#include "mainframe/SystemPageNetPage.h"

#include "comm/net/IpAddressText.h"
#include "comm/sync/SyncBaseTask.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceIdentifier.h"
#include "device/DeviceType.h"
#include "mainframe/CondorFamily.h"
#include "mainframe/SystemPageSWUpdateBase.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <cstdio>
#include <string>

namespace {

// The version limits below are set per family, and this one includes both generations. A type in
// neither family gets no mask, gateway or reset button.
bool IsKiteOrMerlin(int32_t type)
{
    return type == DEVICE_KITE || type == DEVICE_KITE_GEN2 || type == DEVICE_MERLIN || type == DEVICE_MERLIN_GEN2;
}

bool IsCondor(int32_t type)
{
    return type == DEVICE_CONDOR || type == DEVICE_CONDORX || type == DEVICE_CONDOR_GEN2 || type == DEVICE_CONDOR_ALT ||
           type == DEVICE_CONDOR_ALT_GEN2;
}

// Cuts across the two families. ShowsReset() uses it to choose the set of version limits, and
// ResetNetCard() to choose the way the reset is sent.
bool IsSecondGeneration(int32_t type)
{
    return type == DEVICE_CONDOR_GEN2 || type == DEVICE_KITE_GEN2 || type == DEVICE_MERLIN_GEN2 ||
           type == DEVICE_CONDOR_ALT_GEN2;
}

std::string AddressText(DeviceBaseBall* device, int32_t firstId)
{
    int32_t b[4] = {};
    for (int32_t i = 0; i < 4; ++i)
        b[i] = device ? device->GetParamValue(SystemPage::MainPage::NetPage::SYSTEM,
                                              SystemPage::MainPage::NetPage::GLOBAL_GROUP, firstId + i)
                      : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

}  // namespace

// Defined here, as is the destructor, because the header only declares HvcomSWUpload and the
// unique_ptr member needs its complete type.
SystemPage::MainPage::NetPage::NetPage() = default;

SystemPage::MainPage::NetPage::~NetPage()
{
    // The job works on the upload service through a raw pointer, so it must have ended before the
    // service is closed and deleted.
    m_worker.Wait();
    CloseUploadService();
}

DeviceBaseBall* SystemPage::MainPage::NetPage::Device()
{
    return FindDeviceBall(this);
}

// An id that matches no case gives the IP field, so the result is a valid reference for any id.
EditTextBall& SystemPage::MainPage::NetPage::Field(int32_t id)
{
    switch (id) {
    case ID_MASK:
        return m_mask;
    case ID_GATEWAY:
        return m_gateway;
    case ID_IDENTIFIER:
        return m_identifier;
    default:
        return m_ip;
    }
}

bool SystemPage::MainPage::NetPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                               const UiRect& rect, UiBall* parent)
{
    // Results are gathered with &=, which does not short-circuit: the remaining widgets are still
    // created after one fails, and the failure is logged once at the end.
    bool ok = AddPage(id, "Net", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - 10, ph = Height() - 10;
    ok &= m_panel.Create(10, 10, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    ok &= m_title.CreateLabel(10, 5, "Network Identification", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                              COLOR_TEXT, &m_panel);
    ok &= m_ip.Create(ID_IP, "IP Address", 15, 10, 35, 180, COLOR_FACE, &m_panel);
    ok &= m_mask.Create(ID_MASK, "IP Subnet Mask", 15, 210, 35, 180, COLOR_FACE, &m_panel);
    ok &= m_gateway.Create(ID_GATEWAY, "IP Gateway", 15, 210, 100, 180, COLOR_FACE, &m_panel);
    ok &= m_identifier.Create(ID_IDENTIFIER, "Network Identifier", IDENTIFIER_LAST_ID + 1, 10, 100, 180, COLOR_FACE,
                              &m_panel);
    DeviceBaseBall* device = Device();
    char first[160];
    // The type name is a temporary string, which lives until snprintf returns; the buffer keeps
    // the finished text for the loop below. Notify() replaces this sentence on some editions.
    std::snprintf(first, sizeof first, "This is the global Hv network name of this %s frame.",
                  device ? device->GetTypeName().c_str() : "");
    // The first entry is a gap, filled in the loop with the sentence composed above.
    static constexpr const char* kLines[3] = {nullptr, "It can be changed to make it easier to identify the frame",
                                              "when connected in a network of Halvern devices."};
    Font* small = theme ? theme->GetFont(UiTheme::FONT_PLAIN_11) : nullptr;
    for (int32_t i = 0; i < 3; ++i)
        ok &= m_lines[i].CreateText(10, 170 + 15 * i, pw - 20, 15, i == 0 ? first : kLines[i], small, TEXT_LEFT_LINE,
                                    COLOR_TEXT, &m_panel);
    ok &= m_reset.Create(ID_RESET, nullptr, 10, ph - 100, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_reset.SetTexts("Reset", "Frame", "Net Card");
    if (!ok)
        SysLog::Write("ERROR: NetPage::CreatePage(): the page could not be made");
    return ok;
}

// Versions are major * 100 + minor and the limits are exclusive, so a Kite or Merlin shows the
// mask from 324 and a Condor from 513. Both generations share these limits.
bool SystemPage::MainPage::NetPage::ShowsSubnetMask(int32_t deviceType, int32_t version)
{
    return (IsKiteOrMerlin(deviceType) && version > 323) || (IsCondor(deviceType) && version > 512);
}

// The Kite and Merlin limit is higher than the one for the mask: versions 324 to 330 show the mask
// field but no gateway.
bool SystemPage::MainPage::NetPage::ShowsGateway(int32_t deviceType, int32_t version)
{
    return (IsKiteOrMerlin(deviceType) && version > 330) || (IsCondor(deviceType) && version > 512);
}

// Two conditions must hold: Ethernet software of at least 806, and a frame version above the limit
// for its family and generation. The second generation has lower limits, so version 270 is enough
// for a DEVICE_KITE_GEN2 but not for a DEVICE_KITE.
bool SystemPage::MainPage::NetPage::ShowsReset(int32_t deviceType, int32_t version, int32_t ethernetVersion)
{
    if (ethernetVersion <= 805)
        return false;
    if (IsSecondGeneration(deviceType))
        return (IsKiteOrMerlin(deviceType) && version > 265) || (IsCondor(deviceType) && version > 504);
    const bool kiteOrMerlin = deviceType == DEVICE_KITE || deviceType == DEVICE_MERLIN;
    const bool condor = deviceType == DEVICE_CONDOR || deviceType == DEVICE_CONDORX || deviceType == DEVICE_CONDOR_ALT;
    return (kiteOrMerlin && version > 312) || (condor && version > 511);
}

// Reloads the page from the device and overwrites whatever the fields hold. Notify() relies on
// this to drop an edit that was refused or declined.
void SystemPage::MainPage::NetPage::Refresh()
{
    DeviceBaseBall* device = Device();
    const int32_t type = device ? device->GetDeviceType() : DEVICE_UNKNOWN;
    const int32_t word = device ? device->GetParamValue(SYSTEM, GLOBAL_GROUP, VERSION_ID) : 0;
    // The two low bytes hold major and minor in binary: 0x0318 gives 3 * 100 + 24 = 324, which
    // shows the mask on a Kite but not the gateway. Without a device the version is 0, which hides
    // both fields and the reset button.
    const int32_t version = ((word >> 8) & 0xFF) * 100 + (word & 0xFF);
    const int32_t ethernet =
        device ? device->GetSoftwareVersionMajor() * 100 + device->GetSoftwareVersionMinor() : 0;
    m_ip.SetText(AddressText(device, IP_FIRST_ID).c_str());
    // Visibility is set on each refresh, in both directions, and the text is read only for a field
    // that is shown.
    const bool mask = ShowsSubnetMask(type, version);
    m_mask.SetVisible(mask);
    if (mask)
        m_mask.SetText(AddressText(device, MASK_FIRST_ID).c_str());
    const bool gateway = ShowsGateway(type, version);
    m_gateway.SetVisible(gateway);
    if (gateway)
        m_gateway.SetText(AddressText(device, GATEWAY_FIRST_ID).c_str());
    m_identifier.SetText(device ? device->GetParamString(SYSTEM, GLOBAL_GROUP, 0, IDENTIFIER_LAST_ID).c_str() : "");
    m_reset.SetVisible(ShowsReset(type, version, ethernet));
    Invalidate();
}

void SystemPage::MainPage::NetPage::Ask(const char* text, bool warning, int32_t first, int32_t second)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, first, second);
}

// Common end of the three address edits. An invalid address stores nothing and offers only OK,
// which Notify() answers by reloading the fields. A valid one is kept in m_pending and m_address,
// because the answer arrives later as a separate notification. The question is used as a format
// and must contain exactly four %d.
void SystemPage::MainPage::NetPage::Confirm(int32_t action, bool valid, const int32_t octets[4], const char* question,
                                            const char* invalid)
{
    if (!valid) {
        Ask(invalid, true, DialogBall::ID_OK, 0);
        return;
    }
    m_pending = action;
    for (int32_t i = 0; i < 4; ++i)
        m_address[i] = static_cast<uint8_t>(octets[i]);
    m_dialog.Printf(question, octets[0], octets[1], octets[2], octets[3]);
    m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
}

void SystemPage::MainPage::NetPage::ConfirmIpAddress(const char* text)
{
    // The validator also delivers the four octets, so the question and the later write use its
    // parsed numbers, not the typed text.
    int32_t octets[4] = {};
    const bool valid = IpAddressText::IsValidIpAddress(text, octets);
    Confirm(ID_IP, valid, octets, "New IP address: %d.%d.%d.%d\nDo you wish to set this IP address?",
            "Invalid IP address");
}

void SystemPage::MainPage::NetPage::ConfirmSubnetMask(const char* text)
{
    int32_t octets[4] = {};
    const bool valid = IpAddressText::IsValidSubnetMask(text, octets);
    Confirm(ID_MASK, valid, octets, "New subnet mask: %d.%d.%d.%d\nDo you wish to set this subnet mask?",
            "Invalid subnet mask");
}

void SystemPage::MainPage::NetPage::ConfirmGateway(const char* text)
{
    int32_t octets[4] = {};
    const bool valid = IpAddressText::IsValidGateway(text, octets);
    Confirm(ID_GATEWAY, valid, octets, "New IP address: %d.%d.%d.%d\nDo you wish to set this gateway address?",
            "Invalid gateway address");
}

// Runs after a Yes. The action is taken out of m_pending first, so another Yes cannot repeat it; a
// value other than the three addresses and the reset does nothing.
void SystemPage::MainPage::NetPage::CarryOut()
{
    DeviceBaseBall* device = Device();
    const int32_t action = m_pending;
    m_pending = 0;
    if (action == ID_IP || action == ID_MASK || action == ID_GATEWAY) {
        const int32_t first = action == ID_IP ? IP_FIRST_ID : action == ID_MASK ? MASK_FIRST_ID : GATEWAY_FIRST_ID;
        if (device)
            for (int32_t i = 0; i < 4; ++i)
                device->ChangeParamValue(SYSTEM, GLOBAL_GROUP, first + i, m_address[i]);
        Ask(action == ID_IP     ? "The Frame has to be restarted to\nmake the new IP address active."
            : action == ID_MASK ? "The Frame has to be restarted to\nmake the new subnet mask active."
                                : "The Frame has to be restarted to\nmake the new gateway active.",
            false, DialogBall::ID_OK, 0);
        Refresh();
        return;
    }
    if (action == ID_RESET)
        ResetNetCard();
}

// A first-generation frame gets a single command through its sync task and is finished at once. A
// second-generation frame needs the upload service, whose connection may have to be waited for, so
// that part runs on the worker and the UI thread carries on.
void SystemPage::MainPage::NetPage::ResetNetCard()
{
    DeviceBaseBall* device = Device();
    if (!device)
        return;
    if (!IsSecondGeneration(device->GetDeviceType())) {
        if (SyncBaseTask* task = device->GetSyncTask())
            task->MediaCommand(1, 0, 11, 1, nullptr, 0);
        return;
    }
    // One reset at a time: a second request is dropped while the first job still uses the service.
    if (m_resetting)
        return;
    if (!m_upload)
        m_upload.reset(device->NewSWUploadService());
    if (!m_upload)
        return;
    HvcomSWUpload* upload = m_upload.get();
    // Cleared before the job is posted; clearing it afterwards could wipe out an answer the worker
    // had already stored.
    m_resetResult.store(0);
    // The job touches just the service and the atomic result, and leaves widgets and page state to
    // the UI thread. m_upload must stay alive until the worker is idle, which Tick() and the
    // destructor see to.
    m_resetting = m_worker.Post([this, upload] {
        if (!upload->isConnected() && !upload->waitConnect())
            return;
        bool unsupported = false;
        upload->sendUploadRebootEth(unsupported);
        m_resetResult.store(unsupported ? 1 : 0);
    });
    // Without a job Tick() has nothing to finish, so the service is closed here.
    if (!m_resetting)
        CloseUploadService();
}

bool SystemPage::MainPage::NetPage::Tick(uint32_t count, uint32_t now)
{
    // The end of the job is noticed only by polling in this method, so ticks are requested for as
    // long as it runs.
    if (m_resetting)
        UiTickDemand::Keep();
    // The flag is cleared at once, so the outcome is handled a single time. An idle worker also
    // means the job has let go of the service, which allows it to be closed below.
    if (m_resetting && !m_worker.IsBusy()) {
        m_resetting = false;
        DeviceBaseBall* device = Device();
        if (m_resetResult.load() == 1 && device) {
            if (SyncBaseTask* task = device->GetSyncTask())
                task->GetTransfer().m_uploadState.store(SWUpdateBase::UPLOAD_STATE_ERROR);
            SysLog::Write("UISetUploadState: UPLOAD_STATE_ERROR");
            device->ShowMessage("Resetting ethernet card failed\n(Command unsupported in frame)", 1, DialogBall::ID_OK,
                                0);
        }
        CloseUploadService();
    }
    return FlipPageBall::Tick(count, now);
}

// Call it only while no job is running, since the job holds a plain pointer to the service. Does
// nothing when there is no service; an open connection is ended before the object is deleted.
void SystemPage::MainPage::NetPage::CloseUploadService()
{
    if (!m_upload)
        return;
    if (m_upload->isConnected())
        m_upload->servDisconnect();
    m_upload.reset();
}

bool SystemPage::MainPage::NetPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Each activation reloads the fields, then the notification goes on to the base class as well.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument) {
        Refresh();
        DeviceBaseBall* device = Device();
        const int32_t type = device ? device->GetDeviceType() : DEVICE_UNKNOWN;
        // Done on the first activation only: these two types get a fixed sentence in place of the
        // one CreatePage() composed from the type name.
        if (!m_activated && (type == DEVICE_CONDOR_ALT || type == DEVICE_CONDOR_ALT_GEN2))
            m_lines[0].SetText("This is the global Hv network name of this Condor Ivory frame.", true);
        m_activated = true;
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        // Dialog buttons are recognised by their parent. The dialog is detached before the answer
        // is handled because CarryOut() may show the same dialog again with the restart notice. No
        // and OK both reload the fields.
        if (sender->GetParent() == &m_dialog) {
            const int32_t id = sender->GetId();
            m_dialog.Detach();
            if (id == DialogBall::ID_YES)
                CarryOut();
            else
                Refresh();
            return true;
        }
        // The height handed to the on-screen keyboards is the root's, with the page's own height
        // as the fallback.
        UiBall* root = FindRoot();
        const int32_t rootHeight = root ? root->Height() : Height();
        if (sender == &m_ip || sender == &m_mask || sender == &m_gateway) {
            EditTextBall& field = *static_cast<EditTextBall*>(sender);
            // A hidden field opens no keypad and leaves m_pending alone, but its notification is
            // still consumed.
            if (field.IsVisible()) {
                // the keypad beside the IP field; the fields to its right move it 200 pixels left
                field.OpenNumerical(sender == &m_ip ? 200 : 0, 0, rootHeight, -1, -1);
                m_pending = sender->GetId();
            }
            return true;
        }
        if (sender == &m_identifier) {
            m_identifier.OpenQwerty(0, rootHeight, -1, -1);
            m_pending = ID_IDENTIFIER;
            return true;
        }
        if (sender == &m_reset) {
            // Set before the question appears; a Yes then brings CarryOut() to ResetNetCard().
            m_pending = ID_RESET;
            Ask("Reset frame net card?", false, DialogBall::ID_YES, DialogBall::ID_NO);
            return true;
        }
    }
    // The keyboard has closed with a new text. Addresses go on to a question, while the identifier
    // is written directly if it passes its check.
    if (code == NOTIFY_EDIT_DONE && sender) {
        if (sender == &m_ip) {
            ConfirmIpAddress(m_ip.Text().c_str());
            return true;
        }
        if (sender == &m_mask) {
            ConfirmSubnetMask(m_mask.Text().c_str());
            return true;
        }
        if (sender == &m_gateway) {
            ConfirmGateway(m_gateway.Text().c_str());
            return true;
        }
        if (sender == &m_identifier) {
            DeviceBaseBall* device = Device();
            const std::string problem = DeviceIdentifier::Problem(
                m_identifier.Text(), device ? device->GetSlotName() : std::string(), CondorFamily::NameTags());
            // An empty string means the name is accepted. Otherwise the page's dialog shows the
            // reason, and its answer comes back through the dialog branch above, where Refresh()
            // restores the old name; with m_pending at 0, even a Yes would carry out nothing.
            if (!problem.empty()) {
                m_pending = 0;
                DeviceIdentifier::ShowProblem(m_dialog, *this, problem);
                return true;
            }
            // Without a device or a sync task the write is skipped. The device ball's own name is
            // set separately below and needs only the device.
            if (SyncBaseTask* task = device ? device->GetSyncTask() : nullptr)
                task->SetParamString(SYSTEM, GLOBAL_GROUP, 0, IDENTIFIER_LAST_ID, m_identifier.Text().c_str());
            m_pending = 0;
            if (device)
                device->SetDeviceName(m_identifier.Text().c_str());
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
