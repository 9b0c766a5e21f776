/*
 * Fetches the device's log over its sync transfer into a dated text file. StartConfirmedDump tells
 * the user, starts the download and leaves a flag from which Tick refreshes the list once the
 * transfer ends. The automatic path calls BeginGaugeLogDump once and then StepAutoUpload
 * repeatedly, which waits for the transfer and then resets the log on the device. m_reset records
 * how far that reset has got and is shared with the callback handed to OnUi.
 */
#include "units/gannet_egret/AlgoEgretLogPage.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceHost.h"
#include "device/loudness/GaugeLogFile.h"
#include "platform/posix/Folders.h"
#include "platform/posix/LocalTime.h"
#include "platform/posix/SysLog.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SysExUnitBall.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace {

using G = ParamGroupEgret;

bool FileExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

AlgoEgretLogPage::AlgoEgretLogPage(SysExUnitBall* device)
    : GaugeLogListPage(Face{"Next log retrieval in", 180}), m_device(device),
      m_calendar([] { return static_cast<int64_t>(std::time(nullptr)); })
{
}

AlgoEgretLogPage::~AlgoEgretLogPage() = default;

std::string AlgoEgretLogPage::LogFileName(const std::string& deviceId, int64_t now,
                                          std::span<const std::string> existing)
{
    LocalTime local;
    if (!LocalTime::FromTime(now, local))
        return std::string();
    char date[16];
    // The precisions pad with zeros, month 3 giving 03, so the date part has a fixed width and
    // sorts in calendar order.
    std::snprintf(date, sizeof date, "%4.4d%2.2d%2.2d", local.year, local.month, local.day);
    return GaugeLogFile::NextLogFileName("Egret " + deviceId + " " + date, existing);
}

uint32_t AlgoEgretLogPage::DeviceSerial()
{
    return m_device ? m_device->GetDeviceInfo() : 0;
}

std::string AlgoEgretLogPage::LogFilePattern()
{
    // Must match the prefix that LogFileName builds, or saved logs would drop out of the pattern.
    return "Egret *.txt";
}

std::string AlgoEgretLogPage::NewTextFileName(const std::string& deviceId, const std::vector<std::string>& existing)
{
    return LogFileName(deviceId, m_calendar(), existing);
}

SyncTransfer* AlgoEgretLogPage::Transfer()
{
    SyncBaseTask* task = m_device ? m_device->GetSyncTask() : nullptr;
    return task ? &task->GetTransfer() : nullptr;
}

bool AlgoEgretLogPage::StartDownload(const std::string& path)
{
    SyncTransfer* transfer = Transfer();
    if (!transfer || transfer->IsActive())
        return false;
    transfer->StartReceiveToFile(EgretSyncTask::LOG_KIND, 0, 1, path.c_str(), false);
    // StepAutoUpload looks for a file at this path to tell whether the log held anything.
    SetLastDumpPath(path);
    return transfer->IsReceiving() && transfer->GetType() == EgretSyncTask::LOG_KIND;
}

void AlgoEgretLogPage::StartConfirmedDump()
{
    const std::string folder = LogFolder();
    Folders::CreateFolder(folder);
    const std::string name = GetTextFileName();
    DeviceHost* host = DeviceHost::Get();
    const std::string shown = host ? host->ShortenPath(folder, 400, GetPageDialog().DialogFont()) : folder;
    if (m_device) {
        const std::string text = "Dumping the Gauge log to \n'" + name + "'\nin your\n'" + shown + "' folder";
        m_device->ShowBusyWait(text.c_str());
    }
    // Folder and name are joined without a separator, so LogFolder has to return one at its end.
    if (!StartDownload(folder + name))
        SysLog::Write("ERROR: AlgoEgretLogPage::StartConfirmedDump(): the download did not start");
    m_refreshAfterDump = true;
    RefreshFileList();
    FillList();
}

bool AlgoEgretLogPage::BeginGaugeLogDump()
{
    RefreshFileList();
    const std::string folder = LogFolder();
    Folders::CreateFolder(folder);
    const std::string name = MakeTextFileName();
    // Goes back to the start for each dump; a state left from an earlier run would keep
    // StepAutoUpload from asking for the reset.
    m_reset.store(RESET_NONE);
    if (name.empty()) {
        SysLog::Write("ERROR: AlgoEgretLogPage::BeginGaugeLogDump(): no free log file name is left for today");
        return false;
    }
    return StartDownload(folder + name);
}

// False means the upload failed; true means go on calling until done is set. A negative progress
// counts as a failed transfer.
bool AlgoEgretLogPage::StepAutoUpload(bool& done)
{
    done = false;
    SyncTransfer* transfer = Transfer();
    if (!transfer)
        return false;
    if (transfer->IsActive())
        return transfer->GetProgress() >= 0;
    if (transfer->GetProgress() < 0)
        return false;
    switch (m_reset.load()) {
    case RESET_NONE:
        // A log without blocks leaves no file, and nothing to reset.
        if (!FileExists(GetLastDumpPath())) {
            done = true;
            RequestFolderRefresh();
            break;
        }
        // Stored before OnUi so that a callback run at once cannot have its RESET_SENT
        // overwritten, and so that later steps do not ask again.
        m_reset.store(RESET_ASKED);
        OnUi([this] {
            if (m_device)
                m_device->ChangeParamValue(G::TYPE, G::GROUP, G::RESET, 1);
            m_reset.store(RESET_SENT);
            RefreshFolder();
        });
        break;
    case RESET_SENT:
        // The request set the parameter to 1; reading 0 again is taken as the reset being
        // complete.
        done = m_device && m_device->GetParamValue(G::TYPE, G::GROUP, G::RESET) == 0;
        if (done)
            RequestFolderRefresh();
        break;
    default:
        break;
    }
    return true;
}

bool AlgoEgretLogPage::Tick(uint32_t count, uint32_t now)
{
    bool changed = GaugeLogListPage::Tick(count, now);
    SyncTransfer* transfer = Transfer();
    if (m_refreshAfterDump && transfer && !transfer->IsActive()) {
        // Cleared so that the list is refreshed once per dump and not on each later tick.
        m_refreshAfterDump = false;
        RefreshFileList();
        FillList();
        changed = true;
    }
    return changed;
}
