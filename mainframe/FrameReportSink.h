#pragma once
#include <cstdint>

// Where the frame's synchronisation task hands the engine reports and status records it
// receives (the frame's device ball, which passes them to its SNMP reporter). Called on the
// task's thread with the task mutex held; the receiver copies and must not wait for the UI.
class FrameReportSink {
public:
    static constexpr int REPORT_SIZE = 288;
    static constexpr int STATUS_SIZE = 16;

    virtual ~FrameReportSink() = default;
    // `report` is REPORT_SIZE bytes with its multi-byte fields already in host order.
    virtual void OnEngineReport(int engine, int32_t value, const uint8_t* report) = 0;
    // `status` is STATUS_SIZE bytes, converted likewise.
    virtual void OnEngineStatus(int engine, int32_t value, const uint8_t* status) = 0;
};
