/*
 * Drives the upload of a software file to a frame, the wait for its reboot and the fetching of its
 * log, as a state machine advanced from the UI tick. The state word lives in the task's
 * SyncTransfer, so dialog buttons can move the machine as well as Step(). Step() looks at the
 * state and hands slow traffic to Defer(), whose second function reads the answer and picks the
 * next state. A session starts only from IDLE through BeginSession() and ends through
 * FinishUpload() or AbortUpload(), which both give the link back. The rest builds the page with
 * its folder field and one file list per kind, which supplies the names to upload.
 */
#include "mainframe/SystemPageSWUpdateBase.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/sync/SyncTransfer.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/UploadDialogAnswer.h"
#include "device/DeviceType.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/Folders.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "platform/posix/TimeStamp.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>

#include <cstdio>

namespace {

// One row per upload kind, found by using the kind number as the index, so the rows must stay in
// the order of the KIND_ constants.
struct KindRow {
    const char* name;
    const char* waitText;
    const char* controlFile;   // sent when the frame does not make one itself
    uint8_t controlType;       // 0: none
    // Stands between the serial name and ".TXT" in the name of the locally stored log, which keeps
    // the logs of different kinds apart.
    const char* logSuffix;
};

// DSP images carry control type 4 on the Condor editions and 3 on the Kite and Merlin ones.
constexpr KindRow kKinds[SystemPage::SWUpdateBase::KINDS] = {
    {"Frame", "Frame SW file upload", "CNDBOOT.CTL", 1, "_Frame"},
    {"DSP", "DSP SW upload", "CNDAPPL.CTL", 4, "_DSP"},
    {"Net", "Net SW upload", "CNDBOOT.CTL", 2, "_Ethernet"},
    {"Lattice", "Lattice SW upload", "CNDAPPL.CTL", 5, "_Lattice"},
    {"Trellis", "Trellis SW upload", "CNDAPPL.CTL", 5, "_Trellis"},
    {"Control", "Control file upload", "", 0, "_Test"},
    {"Log", "", "", 0, ""},
};

const char* const kControlTypeNames[] = {"None", "Boot", "Appl", "Unknown"};

const char* ControlTypeName(int type)
{
    // Types outside 0 to 3 read as "Unknown" too, so the value reported by the frame can be passed
    // in unchecked.
    return type >= 0 && type < 4 ? kControlTypeNames[type] : "Unknown";
}

const KindRow& Row(int kind)
{
    // A kind out of range gets the log row, whose empty texts and control type 0 make it a
    // harmless default.
    return kKinds[kind >= 0 && kind < SystemPage::SWUpdateBase::KINDS ? kind : SystemPage::SWUpdateBase::KIND_LOG];
}

bool IsKiteOrMerlin(int32_t deviceType)
{
    // Tests a span of enumerators, so a device type added between these two is counted as one of
    // them as well.
    return deviceType >= DEVICE_KITE && deviceType <= DEVICE_MERLIN_GEN2;
}

// RouteMessageButton() passes OK on to UploadDialogAnswer, which has its own constants for these
// three states; if the values drifted apart, OK would act on the wrong state.
static_assert(SystemPage::SWUpdateBase::UPLOAD_STATE_ERROR == UploadDialogAnswer::STATE_ERROR &&
                  SystemPage::SWUpdateBase::UPLOAD_STATE_USER_REBOOTING == UploadDialogAnswer::STATE_USER_REBOOTING &&
                  SystemPage::SWUpdateBase::UPLOAD_STATE_RECONNECTING == UploadDialogAnswer::STATE_RECONNECTING,
              "the dialog's OK reads the same state words");

}  // namespace

const char* SystemPage::SWUpdateBase::KindName(int kind)
{
    return Row(kind).name;
}

const char* SystemPage::SWUpdateBase::StateName(int state)
{
    return UploadStates::Name(state, {UPLOAD_STATE_ERROR, UPLOAD_STATE_IDLE, UPLOAD_STATE_INITIALIZING,
                                      UPLOAD_STATE_TRANSFERRING, UPLOAD_STATE_STORING, UPLOAD_STATE_REBOOTING,
                                      UPLOAD_STATE_WAIT_RECONNECTING, UPLOAD_STATE_USER_REBOOTING,
                                      UPLOAD_STATE_RECONNECTING, UPLOAD_STATE_PROGRAMMING, UPLOAD_STATE_PREPARE_RESULT,
                                      UPLOAD_STATE_INITIALIZING_LOG, UPLOAD_STATE_TRANSFERRING_LOG, UPLOAD_STATE_RESULT,
                                      UPLOAD_STATE_DISPLAY_LOG});
}

const char* SystemPage::SWUpdateBase::KindExtension(int kind, int32_t deviceType)
{
    static constexpr const char* kExtensions[KINDS] = {".CND", ".APK", ".ETH", ".IO8", ".IO8", ".CTL", ".TXT"};
    // Guards the array index. The empty extension turns the pattern built in FindFiles() into a
    // plain "*".
    if (kind < 0 || kind >= KINDS)
        return "";
    if (kind == KIND_DSP && IsKiteOrMerlin(deviceType))
        return ".ARM";
    return kExtensions[kind];
}

// Returns nullptr for an acceptable name, otherwise the text that Step() appends to its error
// message. The length limit applies to the whole name, extension included.
const char* SystemPage::SWUpdateBase::CheckFileName(const std::string& name)
{
    if (name.size() > FILE_NAME_MAX)
        return "File name can contain maximum 8 characters";
    // The last four characters count as the extension and are not searched. For "AB CD.CND" the
    // stem is 5 and the space is at 2, so the name is refused; without a space find() gives npos,
    // which is never below the stem.
    const size_t stem = name.size() > 4 ? name.size() - 4 : 0;
    if (name.find(' ') < stem)
        return "File name cannot contain space characters";
    return nullptr;
}

SystemPage::SWUpdateBase::SWUpdateBase() = default;

SystemPage::SWUpdateBase::~SWUpdateBase()
{
    StopWork();
}

// The steps are stopped first, because posted work uses the service and the task through this
// object. Only then can the link be resumed, the service closed and the pointers dropped.
void SystemPage::SWUpdateBase::StopWork()
{
    m_steps.Stop();
    // The exchange makes sure that one suspension is answered by one ResumeLink(), even if
    // EndUploadMode() has already run.
    if (m_uploadMode.exchange(false) && m_task)
        m_task->ResumeLink();
    CloseUploadService();
    m_task = nullptr;
    m_device = nullptr;
}

// ---- context ---------------------------------------------------------------------------------------

DeviceBaseBall* SystemPage::SWUpdateBase::Device()
{
    // The lookup is repeated on each call until it succeeds; after that the pointer is kept until
    // StopWork() clears it.
    if (!m_device)
        m_device = FindDeviceBall(this);
    return m_device;
}

// Looks the task up afresh on each call and leaves it in m_task. The functions run by the worker
// read m_task directly, so Task() must have been called before they are posted; BeginSession() and
// Step() both do so.
SyncTask* SystemPage::SWUpdateBase::Task()
{
    DeviceBaseBall* device = Device();
    m_task = device ? static_cast<SyncTask*>(device->GetSyncTask()) : nullptr;
    return m_task;
}

std::string SystemPage::SWUpdateBase::UpdateFolder() const
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->GetUpdateFolder() : std::string();
}

int16_t SystemPage::SWUpdateBase::GetUploadState()
{
    SyncTask* task = Task();
    // Without a task the state reads as IDLE, which is why BeginSession() tests for the task
    // separately.
    return task ? task->GetTransfer().m_uploadState.load() : int16_t(UPLOAD_STATE_IDLE);
}

void SystemPage::SWUpdateBase::SetUploadState(int16_t state)
{
    // Without a task the new state is dropped, as there is no other place that holds it.
    if (SyncTask* task = Task())
        task->GetTransfer().m_uploadState.store(state);
}

void SystemPage::SWUpdateBase::EnterState(int16_t state)
{
    SetUploadState(state);
    SysLog::Write("UISetUploadState: %s", StateName(state));
}

bool SystemPage::SWUpdateBase::Passed(uint32_t deadline, uint32_t now) const
{
    return TimeStamp(now).IsAfter(TimeStamp(deadline));
}

void SystemPage::SWUpdateBase::ShowWait(const char* text)
{
    if (DeviceBaseBall* device = Device())
        device->ShowWaitMessage(text, DialogBall::SYMBOL_INFORMATION, 0, 0);
}

void SystemPage::SWUpdateBase::ShowMessage(const std::string& text, bool warning, int32_t first, int32_t second)
{
    if (DeviceBaseBall* device = Device())
        device->ShowMessage(text.c_str(), warning ? DialogBall::SYMBOL_WARNING : DialogBall::SYMBOL_INFORMATION, first,
                            second);
}

// ---- the worker's half -----------------------------------------------------------------------------

void SystemPage::SWUpdateBase::Defer(std::function<void(StepResult&)> work, std::function<void(StepResult&)> then)
{
    // There is a single result object, so only one step may be under way at a time. Clearing it
    // here keeps the last answer out of the next one. A continuation that calls Fail() comes back
    // through here and clears the very result it was given, so it must take what it needs from it
    // beforehand and return afterwards.
    m_result = StepResult{};
    m_steps.Post([this, work = std::move(work)] { work(m_result); },
                 [this, then = std::move(then)] { then(m_result); });
}

// Suspends the normal link and waits until the task is ready for uploading. A call while the mode
// is already on returns true at once, without suspending a second time.
bool SystemPage::SWUpdateBase::BeginUploadMode()
{
    if (m_uploadMode.load())
        return true;
    if (!m_task)
        return false;
    // Set before the suspension, so that a failed wait still leaves the flag on and the
    // AbortUpload() that follows resumes the link.
    m_uploadMode.store(true);
    m_task->SuspendLink();
    return m_task->WaitUploadMode();
}

void SystemPage::SWUpdateBase::EndUploadMode()
{
    // Makes a second call harmless: the link is resumed only by the caller that finds the flag
    // set.
    if (!m_uploadMode.exchange(false))
        return;
    if (m_task)
        m_task->ResumeLink();
}

void SystemPage::SWUpdateBase::CloseUploadService()
{
    if (!m_service)
        return;
    if (m_service->isConnected())
        m_service->servDisconnect();
    m_service.reset();
}

// The way out after a failure: unlike FinishUpload() it tells the frame to abandon the upload,
// which has to happen while the service still exists.
void SystemPage::SWUpdateBase::AbortUpload()
{
    EndUploadMode();
    if (m_service)
        m_service->sendUploadAbort();
    CloseUploadService();
}

void SystemPage::SWUpdateBase::FinishUpload()
{
    EndUploadMode();
    CloseUploadService();
}

bool SystemPage::SWUpdateBase::OpenUploadService()
{
    // An existing service is reused. RECONNECTING therefore closes the old one first when it wants
    // a new connection.
    if (!m_service && m_device)
        m_service.reset(m_device->NewSWUploadService());
    return m_service != nullptr;
}

// Asks the frame to make the control file itself. False means that StartFileTransfer() has to send
// the one named in the table. The chosen type stays in m_controlType, where SendImageFileLength()
// needs it.
bool SystemPage::SWUpdateBase::CreateControlFileOnFrame()
{
    // Control files and logs need no control file of their own, so they get type 0 and leave
    // without asking the frame.
    m_controlType = m_kind < KIND_CONTROL ? Row(m_kind).controlType : 0;
    if (m_kind == KIND_DSP && IsKiteOrMerlin(m_deviceType))
        m_controlType = 3;
    if (!m_controlType || !m_service)
        return false;
    return m_service->sendUploadCreateCtrlFile(m_controlType, m_selectedFile.c_str());
}

bool SystemPage::SWUpdateBase::SendImageFileLength()
{
    return m_service && m_service->sendUploadImageFileLength(m_controlType, m_imageLength);
}

// Works out which files to send and starts the transfer. A DSP image goes alone if the frame made
// its control file, and together with CNDAPPL.CTL if it did not. For KIND_CONTROL the selected
// file is itself the control file and the image name stays empty.
bool SystemPage::SWUpdateBase::StartFileTransfer(std::string& text)
{
    char address[32] = {};
    if (!m_task || !m_task->GetIpAddressText(address, sizeof address))
        return false;
    const bool sendControl = !CreateControlFileOnFrame();
    std::string image, control;
    if (m_kind == KIND_CONTROL) {
        control = m_selectedFile;
    } else {
        image = m_selectedFile;
        if (sendControl)
            control = Row(m_kind).controlFile;
    }
    int64_t length = 0;
    if (!m_task->StartFileUpload(m_deviceType, m_kind, address, m_folderPath.c_str(), image.c_str(), control.c_str(),
                                 length, text))
        return false;
    // StartFileUpload() fills in the length, so it can be reported to the frame only after the
    // transfer has been started.
    m_imageLength = static_cast<uint32_t>(length);
    SendImageFileLength();
    return true;
}

// Starts fetching the log into the update folder. With device id 1234 and a DSP upload the remote
// file is RS1234.TXT and the local one RS1234_DSP.TXT.
bool SystemPage::SWUpdateBase::InitializeLogDownload(std::string& text)
{
    char address[32] = {};
    if (!m_task || !m_task->GetIpAddressText(address, sizeof address) || !m_service)
        return false;
    // Sixteen bytes hold "RS", the ten digits of the largest 32-bit number and the terminator.
    char serial[16];
    std::snprintf(serial, sizeof serial, "RS%u", static_cast<unsigned>(m_service->getRecord().deviceId));
    const std::string remote = std::string(serial) + ".TXT";
    // Uses the kind of the last upload that was started, not the kind now selected on the page,
    // since the operator may have changed tabs in between.
    m_resultLogPath = SyncTransfer::JoinPath(m_folderPath.c_str(), (serial + std::string(Row(m_logKind).logSuffix) + ".TXT").c_str());
    return m_task->StartFileDownload(address, remote.c_str(), m_resultLogPath.c_str(), text);
}

// ---- starting ----------------------------------------------------------------------------------------

void SystemPage::SWUpdateBase::StartUpload()
{
    BeginSession(false, "Initiating file transfer", [this] {
        EnterState(UPLOAD_STATE_INITIALIZING);
    }, "Error initiating upload", "Error opening upload communication");
}

void SystemPage::SWUpdateBase::RequestLog()
{
    // Joins the machine at PREPARE_RESULT, past all the transfer states. Clearing m_frameReset
    // keeps the result step from asking for a resync, as the frame was not rebooted in this
    // session.
    BeginSession(true, "Initiating log file transfer", [this] {
        m_logCheckStarted = false;
        m_frameReset = false;
        m_logRequested = true;
        EnterState(UPLOAD_STATE_PREPARE_RESULT);
    }, "Error initiating log file transfer", "Error opening log file communication");
}

void SystemPage::SWUpdateBase::BeginSession(bool logOnly, const char* wait, std::function<void()> started,
                                            const char* startFailed, const char* openFailed)
{
    // One session at a time: nothing may be posted, a task must exist and the machine must be
    // idle. The IsWorking() test matters because RESULT enters IDLE before its closing work has
    // run.
    if (IsWorking() || !Task() || GetUploadState() != UPLOAD_STATE_IDLE)
        return;
    m_dialog.Detach();
    ShowWait(wait);
    m_folderPath = UpdateFolder();
    m_deviceType = m_device ? m_device->GetDeviceType() : 0;
    if (!m_service)
        m_reconnectDeadline = 0;
    Defer(
        [this, logOnly](StepResult& r) {
            // The flag records that the service was opened, so that the continuation can tell a
            // failed opening from a failed start and choose the matching text.
            r.flag = OpenUploadService();
            // The order counts: the link must be in upload mode before the start request goes out,
            // and each failure skips what follows.
            r.ok = r.flag && BeginUploadMode() && (logOnly ? m_service->sendUploadStartLog() : m_service->sendUploadStart());
        },
        [this, started = std::move(started), startFailed, openFailed](StepResult& r) {
            if (r.ok) {
                started();
                return;
            }
            Fail(r.flag ? startFailed : openFailed);
        });
}

// Aborts on the worker first and enters ERROR only afterwards. Step() does nothing in ERROR, so
// the machine rests there until OK puts it back to IDLE.
void SystemPage::SWUpdateBase::Fail(const std::string& text)
{
    Defer([this](StepResult&) { AbortUpload(); },
          [this, text](StepResult&) {
              EnterState(UPLOAD_STATE_ERROR);
              ShowMessage(text, true);
          });
}

// ---- the machine ---------------------------------------------------------------------------------------

bool SystemPage::SWUpdateBase::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // Several states post their work on each pass through Step(), so Step() must not run while a
    // posted step is still open; otherwise STORING, for example, would send its request twice. The
    // time is taken from TickClock rather than from the argument, because the continuations set
    // their deadlines by that clock.
    if (!m_steps.TakeUp())
        Step(TickClock::NowMs());
    return FlipPageBall::Tick(count, now);
}

// Sets two deadlines: the first says when to try a fresh connection, the second when to stop
// trying and ask the operator to switch the frame off and on.
void SystemPage::SWUpdateBase::Reconnect(uint32_t now)
{
    m_reconnectDeadline = now + RECONNECT_MS;
    m_userRebootDeadline = now + USER_REBOOT_MS;
    ShowWait("Reconnecting to the frame");
    EnterState(UPLOAD_STATE_RECONNECTING);
}

// The deadlines also start here, so that they run from the question even before the next tick.
void SystemPage::SWUpdateBase::AskForPowerCycle(uint32_t now)
{
    ShowMessage("Please power Frame off and on manually.\nThen press OK", true);
    EnterState(UPLOAD_STATE_USER_REBOOTING);
    m_reconnectDeadline = now + USER_REBOOT_MS;
    m_userRebootDeadline = now + USER_REBOOT_AFTER_OK_MS;
}

void SystemPage::SWUpdateBase::Step(uint32_t now)
{
    SyncTask* task = Task();
    if (!task)
        return;
    SyncTransfer& transfer = task->GetTransfer();
    switch (GetUploadState()) {
    case UPLOAD_STATE_INITIALIZING: {
        // The name is checked before anything is posted, so a bad name never reaches the transfer.
        if (const char* refused = CheckFileName(m_selectedFile)) {
            Fail(std::string("Error initiating file transfer\n\n") + refused);
            return;
        }
        ShowWait(Row(m_kind).waitText);
        Defer([this](StepResult& r) { r.ok = StartFileTransfer(r.text); },
              [this](StepResult& r) {
                  if (!r.ok) {
                      Fail("Error initiating file transfer\n\n" + r.text);
                      return;
                  }
                  // Recorded only once the transfer has started, so a refused start leaves the log
                  // kind of the earlier upload in place.
                  m_logKind = m_kind;
                  m_logCheckStarted = false;
                  m_frameReset = false;
                  m_logRequested = false;
                  ShowWait("Transferring file");
                  EnterState(UPLOAD_STATE_TRANSFERRING);
              });
        return;
    }
    case UPLOAD_STATE_TRANSFERRING: {
        // A result of 2 means the file has been sent and 3 that sending failed; with other values
        // the state stays and is looked at again on a later tick.
        const uint8_t result = transfer.GetResult(0);
        if (result == 3) {
            Fail("Error transferring file");
        } else if (result == 2) {
            // The frame must confirm the received file before STORING asks it to program anything.
            Defer([this](StepResult& r) { r.ok = m_service && m_service->sendUploadCheck(r.text); },
                  [this](StepResult& r) {
                      if (!r.ok) {
                          Fail("Error verifying transferred file\n\n" + r.text);
                          return;
                      }
                      if (DeviceBaseBall* device = Device()) {
                          if (m_kind == KIND_NET)
                              device->ShowFileWait("Programming image", "Net", 0, false);
                          else
                              device->ShowFileWait("Storing file", KindName(m_kind), 0, false);
                      }
                      EnterState(UPLOAD_STATE_STORING);
                  });
        }
        return;
    }
    case UPLOAD_STATE_STORING:
        Defer([this](StepResult& r) { r.ok = m_service && m_service->sendUploadProgram(r.text); },
              [this](StepResult& r) {
                  if (!r.ok) {
                      Fail((m_kind == KIND_NET ? "Error programming image\n\n" : "Error storing file\n\n") + r.text);
                      return;
                  }
                  ShowWait("Frame rebooting");
                  EnterState(UPLOAD_STATE_REBOOTING);
              });
        return;
    case UPLOAD_STATE_REBOOTING:
        // The answer to the reset is not evaluated; whether the frame comes back is found out in
        // RECONNECTING.
        Defer(
            [this](StepResult&) {
                if (m_service)
                    m_service->sendUploadReset();
            },
            [this, &transfer](StepResult&) {
                // The clock is read again because Step()'s own time was taken before the work was
                // posted, and a deadline based on it would end too early.
                const uint32_t at = TickClock::NowMs();
                // Remembered until RESULT, where it makes the task resync with the restarted
                // frame.
                m_frameReset = true;
                EnterState(UPLOAD_STATE_WAIT_RECONNECTING);
                if (m_kind == KIND_NET) {
                    m_reconnectDeadline = at + NET_REBOOT_MS;
                    ShowWait("Finalizing installation of uploaded files.\nThe frame will reboot now");
                } else {
                    m_reconnectDeadline = at + REBOOT_MS;
                    ShowWait("Preparing installation of uploaded files.\nThe frame will reboot now");
                }
                transfer.m_uploadPercent.store(0);
                // Zero differs from file types 2 and 3, so the first status report of either type
                // counts as a change and opens its progress dialog.
                m_lastFileType = 0;
            });
        return;
    case UPLOAD_STATE_WAIT_RECONNECTING:
        if (Passed(m_reconnectDeadline, now))
            Reconnect(now);
        return;
    case UPLOAD_STATE_USER_REBOOTING:
        // Both deadlines are pushed forward on each pass, so in effect they count from the moment
        // this state is left and not from the question; the operator may take any time to answer.
        m_reconnectDeadline = now + USER_REBOOT_MS;
        m_userRebootDeadline = now + USER_REBOOT_AFTER_OK_MS;
        return;
    case UPLOAD_STATE_RECONNECTING:
        // Tested before the reconnect deadline, so that once the overall time is up the operator
        // is asked instead of another connection being tried.
        if (Passed(m_userRebootDeadline, now)) {
            AskForPowerCycle(now);
            return;
        }
        if (Passed(m_reconnectDeadline, now)) {
            SysLog::Write("HvcomSWUpload::sendUploadCheckReConnect(): new reconnect");
            Defer(
                [this](StepResult& r) {
                    // The old service has to go first, since OpenUploadService() would otherwise
                    // hand back the existing one.
                    CloseUploadService();
                    // The worker changes a copy of the deadline in the result, and the
                    // continuation writes it back to the member.
                    r.deadline = m_reconnectDeadline;
                    r.ok = OpenUploadService() && m_service->sendUploadReconnect(r.deadline);
                },
                [this](StepResult& r) { m_reconnectDeadline = r.deadline; });
            return;
        }
        Defer(
            [this](StepResult& r) {
                r.deadline = m_reconnectDeadline;
                r.ok = m_service && m_service->sendUploadCheckConnect(r.status, r.deadline);
            },
            [this](StepResult& r) {
                m_reconnectDeadline = r.deadline;
                // A dialog button may have changed the state while the check was running, so a
                // late answer must not push the machine on from there.
                if (!r.ok || GetUploadState() != UPLOAD_STATE_RECONNECTING)
                    return;
                // Status 2 means programming is over and 1 that it is still to be followed; with
                // any other status the state stays and the check is sent again.
                if (r.status == 2) {
                    ShowWait("Obtaining upload result");
                    EnterState(UPLOAD_STATE_PREPARE_RESULT);
                } else if (r.status == 1) {
                    ShowWait("Preparing image programming");
                    EnterState(UPLOAD_STATE_PROGRAMMING);
                }
            });
        return;
    case UPLOAD_STATE_PROGRAMMING: {
        // A stored value above 100 is no percentage and is replaced by 0 before it is handed to
        // the status request.
        const int lastPercent = transfer.m_uploadPercent.load() > 100 ? 0 : transfer.m_uploadPercent.load();
        Defer(
            [this, lastPercent](StepResult& r) {
                r.percent = lastPercent;
                r.deadline = m_reconnectDeadline;
                r.ok = m_service && m_service->sendUploadStatusRequest(r.state, r.fileType, r.type, r.percent,
                                                                       &r.reconnect, &r.deadline, nullptr);
            },
            [this, &transfer](StepResult& r) {
                const uint32_t at = TickClock::NowMs();
                m_reconnectDeadline = r.deadline;
                if (GetUploadState() != UPLOAD_STATE_PROGRAMMING)
                    return;
                if (r.ok) {
                    DeviceBaseBall* device = Device();
                    if (r.state == 2) {
                        ShowWait("Obtaining upload result");
                        EnterState(UPLOAD_STATE_PREPARE_RESULT);
                    } else if (r.fileType != m_lastFileType) {
                        m_lastFileType = static_cast<uint8_t>(r.fileType);
                        if (r.fileType == 2) {
                            // Starts the time limit for the control file. It is tested only while
                            // the frame keeps reporting 0 percent, so a transfer that has begun to
                            // move is not interrupted.
                            m_controlFileDeadline = at + CONTROL_FILE_MS;
                            SysLog::Write("UISetUploadState: currTime:%i m_FileTypeCtrlTime:%i", static_cast<int>(at),
                                          static_cast<int>(m_controlFileDeadline));
                            if (device)
                                device->ShowFileWait("Transferring ctrl file", ControlTypeName(r.type), r.percent, true);
                        } else if (r.fileType == 3 && device) {
                            device->ShowFileWait("Programming image", KindName(m_kind), r.percent, true);
                        }
                    } else if (m_lastFileType == 2 && r.percent == 0 && Passed(m_controlFileDeadline, at)) {
                        SysLog::Write("UISetUploadState::Transferring ctrl file timeout: currTime:%i "
                                      "m_FileTypeCtrlTime:%i percent:%i",
                                      static_cast<int>(at), static_cast<int>(m_controlFileDeadline), 0);
                        AskForPowerCycle(at);
                        // Leaves at once, so that the reconnect request below cannot overwrite the
                        // deadlines just set for the power cycle.
                        return;
                    } else if (device) {
                        device->SetDialogProgress(r.percent);
                    }
                    // Clamped before the cast to an unsigned type: -5 is stored as 0 and 120 as
                    // 100.
                    transfer.m_uploadPercent.store(static_cast<uint16_t>(r.percent < 0 ? 0 : r.percent > 100 ? 100 : r.percent));
                }
                // Also runs when the status request failed. The state test keeps a reconnect from
                // undoing the move to PREPARE_RESULT made above.
                if (r.reconnect && GetUploadState() == UPLOAD_STATE_PROGRAMMING)
                    Reconnect(at);
            });
        return;
    }
    case UPLOAD_STATE_PREPARE_RESULT:
        ShowWait(m_logRequested ? "Obtaining log file" : "Obtaining upload result");
        // The machine can come back here from RECONNECTING. The flag keeps the first log deadline
        // in force then, so repeated reconnects cannot extend the search without end.
        if (!m_logCheckStarted) {
            m_logCheckStarted = true;
            m_logPresent = false;
            m_logObtained = false;
            m_logCheckDeadline = now + (m_logRequested ? LOG_CHECK_REQUESTED_MS : LOG_CHECK_MS);
            // Milliseconds until a reconnect is tried: 20 seconds for a requested log, 10 seconds
            // after an upload.
            m_reconnectDeadline = now + (m_logRequested ? 20000 : 10000);
        }
        EnterState(UPLOAD_STATE_INITIALIZING_LOG);
        return;
    case UPLOAD_STATE_INITIALIZING_LOG:
        Defer(
            [this](StepResult& r) {
                bool present = false;
                r.flag = m_service && m_service->sendUploadLogFileCheck(present) && present;
                // After an upload it is enough that the log exists, as this shows the frame has
                // finished; it is downloaded only when the operator asked for it.
                if (r.flag && m_logRequested) {
                    r.ok = InitializeLogDownload(r.text);
                    if (!r.ok)
                        SysLog::Write("UPLOAD_STATE_INITIALIZING_LOG: InitializeFileDownload LogFile failed");
                }
            },
            [this](StepResult& r) {
                const uint32_t at = TickClock::NowMs();
                if (r.flag)
                    m_logPresent = true;
                if (r.flag && !m_logRequested) {
                    EnterState(UPLOAD_STATE_RESULT);
                    return;
                }
                if (r.flag && r.ok) {
                    EnterState(UPLOAD_STATE_TRANSFERRING_LOG);
                    return;
                }
                // While time remains the state is kept and the check repeated, with a reconnect
                // once that deadline has passed. After that, a log that was seen leads to RESULT,
                // which reports that it was not obtained, and one never seen is an error.
                if (!Passed(m_logCheckDeadline, at)) {
                    if (Passed(m_reconnectDeadline, at)) {
                        ShowWait("Reconnecting to the frame");
                        EnterState(UPLOAD_STATE_RECONNECTING);
                    }
                } else if (m_logPresent) {
                    EnterState(UPLOAD_STATE_RESULT);
                } else {
                    Fail(m_logRequested ? "Error obtaining log file.\nNo log file seems present" : "Error obtaining result");
                }
            });
        return;
    case UPLOAD_STATE_TRANSFERRING_LOG: {
        // A failed download goes to RESULT as well; m_logObtained then stays false and selects the
        // error text there.
        const uint8_t result = transfer.GetResult(0);
        if (result == 2) {
            m_logObtained = true;
            EnterState(UPLOAD_STATE_RESULT);
        } else if (result == 3) {
            EnterState(UPLOAD_STATE_RESULT);
        }
        return;
    }
    case UPLOAD_STATE_RESULT: {
        // Denied access is tested first, because it explains a missing log better than the general
        // texts below.
        if (task->IsAccessDenied())
            ShowMessage("Error:\n\nThe log file could not be stored at\n" + m_folderPath + "\nWrite access denied.", false);
        else if (!m_logRequested)
            ShowMessage("Finished\n\nDetails can be obtained by retrieving the log file.", false);
        else if (m_logObtained)
            ShowMessage("Finished\n\nThe log file was stored as\n" + m_resultLogPath + "\n\nShow the log file?", false,
                        DialogBall::ID_YES, DialogBall::ID_NO);
        else
            ShowMessage("Error\n\nNo log file obtained from the Frame.", false);
        // Set before the operator answers. Yes then moves the word from IDLE to DISPLAY_LOG
        // through RouteMessageButton(), and the next Step() shows the file.
        EnterState(UPLOAD_STATE_IDLE);
        // Copied into a local, so the continuation does not depend on a member that a later
        // session resets.
        const bool reset = m_frameReset;
        // The link is resumed on the worker first, and the resync is requested only afterwards, as
        // it needs the normal link.
        Defer([this](StepResult&) { FinishUpload(); },
              [task, reset](StepResult&) {
                  if (reset)
                      task->RequestResync();
              });
        return;
    }
    case UPLOAD_STATE_DISPLAY_LOG: {
        // The extra byte leaves room for the terminator. The buffer starts as zeros, so an empty
        // file shows as an empty string.
        char text[LOG_SHOWN_BYTES + 1] = {};
        DeviceBaseBall* device = Device();
        if (!SyncTransfer::ReadTextFile(m_resultLogPath.c_str(), text, sizeof text))
            ShowMessage("The file could not be opened", true);
        else if (!text[0])
            ShowMessage("The file is empty", true);
        else if (device)
            device->ShowMessageLarge(text, DialogBall::ID_OK);
        EnterState(UPLOAD_STATE_IDLE);
        return;
    }
    // IDLE and ERROR end up here: both wait for the operator.
    default:
        return;
    }
}

// ---- operator ------------------------------------------------------------------------------------------

bool SystemPage::SWUpdateBase::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Only buttons of this page's own dialog are handled here; those of the device's message box
    // arrive through RouteMessageButton().
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_dialog) {
        switch (sender->GetId()) {
        case DialogBall::ID_YES:
            if (GetUploadState() == UPLOAD_STATE_IDLE) {
                StartUpload();
            } else if (GetUploadState() == UPLOAD_STATE_RESULT && Task() && !m_task->IsAccessDenied()) {
                ShowWait("Showing log file...");
            }
            return true;
        case DialogBall::ID_OK:
            m_dialog.Detach();
            // Without this step back to IDLE, BeginSession() would refuse each further upload or
            // log request.
            if (GetUploadState() == UPLOAD_STATE_ERROR)
                EnterState(UPLOAD_STATE_IDLE);
            return true;
        case DialogBall::ID_NO:
            m_dialog.Detach();
            return true;
        default:
            break;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// Answers the device's message box using only the device and task passed in. It writes the state
// word directly, and the page's next Step() acts on it.
bool SystemPage::SWUpdateBase::RouteMessageButton(DeviceBaseBall& device, SyncTask& task, int32_t button)
{
    std::atomic<int16_t>& state = task.GetTransfer().m_uploadState;
    switch (button) {
    case DialogBall::ID_YES:
        // Yes is offered only with the question whether to show the log, so it can lead straight
        // to the display state.
        state.store(UPLOAD_STATE_DISPLAY_LOG);
        return true;
    case DialogBall::ID_NO:
        state.store(UPLOAD_STATE_IDLE);
        device.CloseDialog();
        return true;
    case DialogBall::ID_OK:
        UploadDialogAnswer::Ok(device, task);
        return true;
    default:
        return false;
    }
}

// ---- file lists ----------------------------------------------------------------------------------------

std::vector<std::string> SystemPage::SWUpdateBase::FindFiles(int kind)
{
    std::vector<std::string> names;
    const std::string folder = UpdateFolder();
    // The call to Device() also fills m_device, which is what makes the access behind it valid.
    const int32_t deviceType = Device() ? m_device->GetDeviceType() : 0;
    // With no folder set the result is an empty list, and no search is made with an empty path.
    if (!folder.empty())
        Folders::ListFiles(folder, std::string("*") + KindExtension(kind, deviceType), names);
    std::sort(names.begin(), names.end());   // byte order: a shorter name before a longer one it begins
    return names;
}

bool SystemPage::SWUpdateBase::CreateFilePage(const FilePageLayout& layout, std::span<FileSubPage> lists, int32_t id,
                                              int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    // A span does not own its elements, so the caller's sub pages must live as long as this page
    // uses them.
    m_lists = lists;
    m_listKinds = layout.listKinds;
    // The results are collected with &=, which does not stop at a failure: the remaining controls
    // are still created and the caller learns of it at the end.
    bool ok = AddPage(id, layout.tab, tabX, tabY, SystemPage::TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - 10, ph = Height() - 10;
    ok &= m_panel.Create(10, 10, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    ok &= m_title.CreateLabel(10, 5, layout.title, theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, COLOR_TEXT,
                              &m_panel);
    DeviceHost* host = DeviceHost::Get();
    const bool controller = host && host->GetHardwareMode() != 0;
    ok &= m_folder.Create(ID_FOLDER, controller ? "Shared Folder On Network (LAN2)" : "Common Software Update Folder",
                          200, 10, 35, pw - 25, COLOR_FACE, &m_panel);
    const UiRect sub(75, 100, pw - 100, ph - 10);
    // The smallest of the three sizes, so that the loop cannot read past the shortest list.
    const size_t count = std::min({lists.size(), layout.listTabs.size(), layout.listTabYs.size()});
    for (size_t i = 0; i < count; ++i)
        ok &= lists[i].Create(layout.firstListTabId + static_cast<int32_t>(i), layout.listTabs[i], 10,
                              layout.listTabYs[i], sub, &m_panel);
    if (!lists.empty())
        lists[0].SetActive(true);
    ok &= m_update.Create(layout.updateId, nullptr, pw - 80, 105, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_update.SetTexts("Update", "SW", nullptr);
    m_update.SetColor(COLOR_EXPLICIT, ERROR_COLOR, 255);
    ok &= m_getLog.Create(layout.getLogId, nullptr, pw - 80, layout.getLogY, SKIN_LARGE, COLOR_INSET, &m_panel);
    m_getLog.SetTexts("Get", "Log", nullptr);
    return ok;
}

// Returns 0 when no list shows the kind. That index is still out of range if there are no lists at
// all, so the callers compare it with the size.
int SystemPage::SWUpdateBase::ListOf(int kind) const
{
    for (size_t i = 0; i < m_listKinds.size(); ++i)
        if (m_listKinds[i] == kind)
            return static_cast<int>(i);
    return 0;
}

std::string SystemPage::SWUpdateBase::SelectedFileName() const
{
    const size_t list = static_cast<size_t>(ListOf(m_kind));
    return list < m_lists.size() ? m_lists[list].SelectedName() : std::string();
}

void SystemPage::SWUpdateBase::RefreshFolder()
{
    ShowFolder();
    m_refreshPending = true;
    RefreshFileList();
}

void SystemPage::SWUpdateBase::RefreshFileList()
{
    // Cleared here, so that a tab activated later does not read the folder a second time.
    m_refreshPending = false;
    m_found = FindFiles(m_kind);
    const size_t list = static_cast<size_t>(ListOf(m_kind));
    if (list < m_lists.size())
        m_lists[list].SetNames(m_found);
}

void SystemPage::SWUpdateBase::SetKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = static_cast<uint8_t>(kind);
    Refresh();
}

void SystemPage::SWUpdateBase::ShowSubPage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lists.size())
        return;
    FileSubPage& page = m_lists[static_cast<size_t>(index)];
    // Selecting the visible page again changes nothing; otherwise all pages are switched off
    // before the one is switched on, so that two are never active together.
    if (page.IsVisible())
        return;
    for (FileSubPage& p : m_lists)
        p.SetActive(false);
    page.SetActive(true);
}

bool SystemPage::SWUpdateBase::NotifyFilePage(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_folder) {
            // The field normally shows a shortened path. The full one is put back before editing,
            // because the text is stored as the folder when the edit is done.
            m_folder.SetText(UpdateFolder().c_str());
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_folder.FindRoot())
                m_folder.OpenQwerty(0, root->Height(), -1, -1);
            m_folder.SetKeypadOwner(this);
            return true;
        }
        for (size_t i = 0; i < m_lists.size() && i < m_listKinds.size(); ++i) {
            if (sender == &m_lists[i].Tab()) {
                // The kind is set first, since RefreshFileList() searches for and fills the list
                // of the current kind.
                SetKind(m_listKinds[i]);
                ShowSubPage(static_cast<int>(i));
                if (m_refreshPending)
                    RefreshFileList();
                return true;
            }
        }
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        // Stored before the two calls below, as both read the folder back from the host.
        if (DeviceHost* host = DeviceHost::Get())
            host->SetUpdateFolder(m_folder.Text().c_str());
        ShowFolder();
        RefreshFileList();
        return true;
    }
    // The full path put in for editing is replaced by the shortened one again when the keypad
    // closes with argument 0.
    if (code == NOTIFY_KEYPAD_CLOSED && argument == 0) {
        ShowFolder();
        return true;
    }
    return false;
}

void SystemPage::SWUpdateBase::ShowFolder()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string folder = UpdateFolder();
    UiTheme* theme = UiTheme::Current();
    const Font* font = theme ? theme->GetFont(UiTheme::FONT_DIALOG) : nullptr;
    m_folder.SetText(host ? host->ShortenPath(folder, 500, font).c_str() : folder.c_str());
}

std::string SystemPage::SWUpdateBase::FileSubPage::FileListBox::GetItemText(int32_t row)
{
    // A row outside the list gives an empty text instead of reading past the names.
    return row >= 0 && static_cast<size_t>(row) < m_names.size() ? m_names[static_cast<size_t>(row)] : std::string();
}

bool SystemPage::SWUpdateBase::FileSubPage::Create(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY,
                                                   const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(tabId, tabText, tabX, tabY, SystemPage::TAB_STYLE, COLOR_INSET, rect, parent);
    const int32_t w = Width(), h = Height();
    ok &= m_panel.Create(0, 0, w, h, COLOR_INSET, 0, this);
    ok &= m_slider.Create(ID_SLIDER, w - 55, 5, 50, h - 10, COLOR_INSET, this);
    // Rounded down to whole rows so that no row is cut off at the bottom: with h at 300 and rows
    // of 40, 295 / 40 gives 7 rows and a height of 280.
    const int32_t listHeight = (h - 5) / ROW_HEIGHT * ROW_HEIGHT;
    ok &= m_list.Create(1, 0, 5, w - 60, listHeight, 0, true, this);
    m_list.m_rowHeight = ROW_HEIGHT;
    SetNames({});
    return ok;
}

bool SystemPage::SWUpdateBase::FileSubPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        // Keeps the slider at the selected row when the selection is changed in the list itself.
        m_slider.SetValue(m_list.m_selected);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_slider)
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

void SystemPage::SWUpdateBase::FileSubPage::SetNames(const std::vector<std::string>& names)
{
    m_list.m_names = names;
    // An empty list gets one blank row. This keeps row 0 valid for the selection and the slider
    // range at 0 to 0 instead of 0 to -1; SelectedName() then returns an empty string.
    if (m_list.m_names.empty())
        m_list.m_names.emplace_back();
    const int32_t count = static_cast<int32_t>(m_list.m_names.size());
    m_list.SetCount(count);
    m_list.SetSelection(0);
    m_slider.SetRange(0, count - 1, m_list.m_selected, false);
}

std::string SystemPage::SWUpdateBase::FileSubPage::SelectedName() const
{
    const int32_t row = m_list.m_selected;
    // The selection is checked against the names before use, so an invalid row yields an empty
    // name.
    return row >= 0 && static_cast<size_t>(row) < m_list.m_names.size() ? m_list.m_names[static_cast<size_t>(row)]
                                                                         : std::string();
}
