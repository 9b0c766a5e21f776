/*
 * Supplies the loudness-log page with what is specific to a frame: its device, task, editor and
 * upload service. OpenUploadService has to succeed before the start, status, check and delete
 * requests, which answer false without a service. ReleaseUploadService ends that use, and a later
 * open creates a new service. Upload mode is separate and belongs to the device's task.
 */
#include "mainframe/FrameGaugeLogPage.h"

#include "comm/upload/HvcomSWUpload.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"

FrameGaugeLogPage::FrameGaugeLogPage(CondorBall* device, int engine) : AlgoGaugeLogPage(engine), m_device(device) {}

FrameGaugeLogPage::~FrameGaugeLogPage()
{
    // Work is stopped before the service it may use is released. Both calls belong in this
    // destructor, because the base destructor can no longer reach the overrides of this class.
    StopWork();
    ReleaseUploadService();
}

DeviceBaseBall* FrameGaugeLogPage::Device()
{
    return m_device;
}

SyncBaseTask* FrameGaugeLogPage::Task()
{
    return m_device ? m_device->GetFrameTask() : nullptr;
}

GaugeBase::AlgoGaugeBaseBall* FrameGaugeLogPage::Editor()
{
    // Null when the engine has no editor or its editor is not of the gauge kind.
    return m_device ? dynamic_cast<GaugeBase::AlgoGaugeBaseBall*>(m_device->GetEditor(MeterIndex())) : nullptr;
}

// A copy of its own: the page's service belongs to the thread that runs the dump.
uint32_t FrameGaugeLogPage::DeviceSerial()
{
    // The temporary service is freed on return; 0 means that none could be had.
    std::unique_ptr<HvcomSWUpload> copy(m_device ? m_device->NewSWUploadService() : nullptr);
    return copy ? copy->getDeviceId() : 0;
}

bool FrameGaugeLogPage::OpenUploadService()
{
    // A service that is already open is kept, so repeated calls do not replace it.
    if (!m_service && m_device)
        m_service.reset(m_device->NewSWUploadService());
    return m_service != nullptr;
}

bool FrameGaugeLogPage::SendStartGaugeLog(int64_t dumpTime, std::string& error)
{
    bool unsupported = false;
    const uint64_t time = static_cast<uint64_t>(dumpTime);
    // The 64-bit time travels as two halves, low one first: 0x100000002 is sent as 2 and 1.
    return m_service && m_service->sendUploadStartGaugeLog(unsupported, MeterIndex(), static_cast<uint32_t>(time),
                                                           static_cast<uint32_t>(time >> 32), error);
}

bool FrameGaugeLogPage::RequestLogStatus(int& state, int& fileType, int& logType, int& percent, bool& aborted)
{
    return m_service && m_service->sendUploadStatusRequest(state, fileType, logType, percent, nullptr, nullptr, &aborted);
}

bool FrameGaugeLogPage::CheckGaugeLogFile(bool& present, std::string&)
{
    bool unsupported = false;
    return m_service && m_service->sendUploadGaugeLogFileCheck(present, unsupported);
}

bool FrameGaugeLogPage::DeleteDeviceGaugeLog(std::string&)
{
    bool deleted = false, unsupported = false;
    return m_service && m_service->sendUploadGaugeLogFileDelete(deleted, unsupported);
}

void FrameGaugeLogPage::CancelGaugeLog()
{
    if (m_service)
        m_service->sendUploadAbort();
}

void FrameGaugeLogPage::ReleaseUploadService()
{
    if (!m_service)
        return;
    // The connection is closed while the service object still exists.
    if (m_service->isConnected())
        m_service->servDisconnect();
    m_service.reset();
}

// The upload mode that logs the meter service off and keeps the MIDI link (and its mirror) up.
bool FrameGaugeLogPage::EnterUploadMode()
{
    SyncTask* task = m_device ? m_device->GetFrameTask() : nullptr;
    // The wait is reached only when the task accepted the start, so true means that both steps
    // succeeded.
    return task && task->BeginUploadMode() && task->WaitUploadMode();
}

void FrameGaugeLogPage::LeaveUploadMode()
{
    if (SyncTask* task = m_device ? m_device->GetFrameTask() : nullptr)
        task->EndUploadMode();
}
