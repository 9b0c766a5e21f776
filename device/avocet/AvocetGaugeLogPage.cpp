/*
 * Carries out the steps of a loudness-log dump for one meter of a unit. The log commands go
 * through m_service, which OpenUploadService must create first and ReleaseUploadService drops;
 * without it they report failure or do nothing. Upload mode and the download's result come from
 * the unit's sync task instead. Without a device the page answers with null, 0, false or an empty
 * result.
 */
#include "device/avocet/AvocetGaugeLogPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "device/AlgoBall.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/loudness/AlgoGaugeBaseBall.h"

AvocetGaugeLogPage::AvocetGaugeLogPage(AvocetDevice* device, int meterIndex, int engine)
    : AlgoGaugeLogPage(meterIndex), m_device(device), m_engine(engine)
{
}

// Stopped here and not left to the base destructor, because by then this class's overrides and
// m_service are gone. The service is released only after StopWork has returned.
AvocetGaugeLogPage::~AvocetGaugeLogPage()
{
    StopWork();
    ReleaseUploadService();
}

DeviceBaseBall* AvocetGaugeLogPage::Device()
{
    return m_device;
}

SyncBaseTask* AvocetGaugeLogPage::Task()
{
    return m_device ? m_device->GetSyncTask() : nullptr;
}

// Null also when the engine's current editor is not a loudness meter's, as the cast then fails.
GaugeBase::AlgoGaugeBaseBall* AvocetGaugeLogPage::Editor()
{
    return m_device ? dynamic_cast<GaugeBase::AlgoGaugeBaseBall*>(m_device->GetEditor(m_engine))
                    : nullptr;
}

// A copy of its own: the page's service belongs to the thread that runs the dump.
uint32_t AvocetGaugeLogPage::DeviceSerial()
{
    std::unique_ptr<HvcomHvMsgSWUpload> copy(m_device ? m_device->NewHvMsgSWUploadService() : nullptr);
    return copy ? copy->getDeviceId() : 0;
}

// An open service is kept, so a repeated call does not replace it.
bool AvocetGaugeLogPage::OpenUploadService()
{
    if (!m_service && m_device)
        m_service.reset(m_device->NewHvMsgSWUploadService());
    return m_service != nullptr;
}

bool AvocetGaugeLogPage::SendStartGaugeLog(int64_t, std::string& error)
{
    return m_service && m_service->sendUploadStartGaugeLog(MeterIndex(), 0, error);
}

// True with aborted set means the unit did reply but gave the job up; false means no usable
// answer. The deadline is a member because it has to last from one poll to the next.
bool AvocetGaugeLogPage::RequestLogStatus(int& state, int& fileType, int& logType, int& percent, bool& aborted)
{
    if (!m_service)
        return false;
    std::string text;
    bool reconnect = false;
    aborted = false;
    const bool answered = m_service->sendUploadStatusRequest(MeterIndex(), state, fileType, logType, percent, text,
                                                             m_statusDeadline, reconnect);
    if (reconnect)
        m_service->sendUploadReconnect(m_statusDeadline);
    // The unit's status word 5: it gave the job up.
    const uint32_t* reply = m_service->replyWords();
    aborted = !answered && m_service->replyItems() >= 3 && reply[0] == STATUS_COMMAND && reply[4] == STATUS_ABORTED;
    return answered || aborted;
}

bool AvocetGaugeLogPage::CheckGaugeLogFile(bool& present, std::string& error)
{
    return m_service && m_service->sendUploadGaugeLogFileCheck(MeterIndex(), present, error);
}

bool AvocetGaugeLogPage::DeleteDeviceGaugeLog(std::string& error)
{
    return m_service && m_service->sendUploadGaugeLogFileCleanup(MeterIndex(), CLEANUP_DELETE, error);
}

// Sends the same cleanup command as DeleteDeviceGaugeLog with another mode. The result and error
// text are dropped, as the caller gets no answer.
void AvocetGaugeLogPage::CancelGaugeLog()
{
    std::string text;
    if (m_service)
        m_service->sendUploadGaugeLogFileCleanup(MeterIndex(), CLEANUP_CANCEL, text);
}

// Disconnects before the service is deleted. A second call finds no service and returns.
void AvocetGaugeLogPage::ReleaseUploadService()
{
    if (!m_service)
        return;
    if (m_service->isConnected())
        m_service->servDisconnect();
    m_service.reset();
}

bool AvocetGaugeLogPage::EnterUploadMode()
{
    SyncBaseTask* task = Task();
    return task && task->BeginUploadMode();
}

void AvocetGaugeLogPage::LeaveUploadMode()
{
    if (SyncBaseTask* task = Task())
        task->EndUploadMode();
}

uint8_t AvocetGaugeLogPage::DownloadResult()
{
    AvocetSyncTask* task = m_device ? m_device->GetAvocetTask() : nullptr;
    return task ? task->GetTransferStatus() : 0;
}

void AvocetGaugeLogPage::DescribeDevice(GaugeLogFile::Device& device)
{
    if (!m_device)
        return;
    device.typeName = m_device->GetTypeName();
    AvocetDevice* unit = m_device;
    // Captures the device and not the page, so the function may outlive the page but not the
    // device. A missing editor or name gives an empty text, since a std::string must not be built
    // from null.
    device.algorithmName = [unit](int32_t meterNumber) {
        AlgoBall* editor = unit->GetEditor(meterNumber);
        const char* name = editor ? unit->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
        return std::string(name ? name : "");
    };
}

bool AvocetGaugeLogPage::RunsAt96kHz()
{
    return m_device && m_device->IsHighRate();
}
