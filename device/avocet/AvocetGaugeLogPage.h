#pragma once
#include "device/loudness/AlgoGaugeLogPage.h"

#include <cstdint>
#include <memory>

class AvocetDevice;
class HvcomHvMsgSWUpload;

// A unit's loudness-log page (meter 0 or 1, "M1" or "M2", of the unit's engine `engine`): the unit's HvMsg upload service
// (commands 23, 24 and 26 with the meter index) and its task's upload mode; the log comes over the
// unit's file-transfer service as "LOG_METER_<index>.bin".
class AvocetGaugeLogPage : public AlgoGaugeLogPage {
public:
    static constexpr int CLEANUP_DELETE = 0;
    static constexpr int CLEANUP_CANCEL = 1;
    static constexpr int FIRST_METER_ENGINE = 2;   // the Heron's engine of meter 0
    static constexpr uint32_t STATUS_COMMAND = 24;
    static constexpr uint32_t STATUS_ABORTED = 5;

    AvocetGaugeLogPage(AvocetDevice* device, int meterIndex, int engine);
    ~AvocetGaugeLogPage() override;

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
    // A unit's task keeps its download's result in its transfer status, not in the frame's result byte.
    uint8_t DownloadResult() override;
    // The unit's type name, and the algorithm of the meter engine a header's meter number names.
    void DescribeDevice(GaugeLogFile::Device& device) override;
    // The unit's raised sample-rate domain.
    bool RunsAt96kHz() override;

private:
    AvocetDevice* m_device;
    int m_engine;                                    // the unit's engine that runs the meter
    std::unique_ptr<HvcomHvMsgSWUpload> m_service;   // the page's own copy while a dump runs
    uint32_t m_statusDeadline = 0;                   // the status polls' reconnect deadline
};
