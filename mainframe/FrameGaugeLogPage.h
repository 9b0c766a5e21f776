#pragma once
#include "device/loudness/AlgoGaugeLogPage.h"

#include <memory>

class CondorBall;
class HvcomSWUpload;

// A frame engine's loudness-log page: the frame's software-upload service and its task's upload mode.
class FrameGaugeLogPage : public AlgoGaugeLogPage {
public:
    FrameGaugeLogPage(CondorBall* device, int engine);
    ~FrameGaugeLogPage() override;

protected:
    DeviceBaseBall* Device() override;
    SyncBaseTask* Task() override;
    GaugeBase::AlgoGaugeBaseBall* Editor() override;
    uint32_t DeviceSerial() override;
    bool OpenUploadService() override;
    bool SendStartGaugeLog(int64_t dumpTime, std::string& error) override;
    bool RequestLogStatus(int& state, int& fileType, int& logType, int& percent, bool& aborted) override;
    bool CheckGaugeLogFile(bool& present, std::string& error) override;
    bool DeleteDeviceGaugeLog(std::string& error) override;
    void CancelGaugeLog() override;
    void ReleaseUploadService() override;
    bool EnterUploadMode() override;
    void LeaveUploadMode() override;

private:
    CondorBall* m_device;
    std::unique_ptr<HvcomSWUpload> m_service;   // the page's own copy while a dump runs
};
