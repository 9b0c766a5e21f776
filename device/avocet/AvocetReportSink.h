#pragma once
#include <cstdint>
#include <span>

// Where a unit task hands the engines' status-export reports: the device ball of a family that
// exports them implements it. Called on the task's thread with the task mutex held.
class AvocetReportSink {
public:
    static constexpr size_t PROGRAM_REPORT_BYTES = 288;
    static constexpr size_t SHORT_TERM_OVER_BYTES = 16;

    virtual ~AvocetReportSink() = default;
    // Engine n's loudness program report (reply 30) with the 16-bit value it answers.
    virtual void SetProgramReport(int engine, uint16_t value, std::span<const uint8_t, PROGRAM_REPORT_BYTES> report) = 0;
    // Engine n's short-term-over record (reply 31).
    virtual void SetShortTermOverRecord(int engine, uint16_t value,
                                        std::span<const uint8_t, SHORT_TERM_OVER_BYTES> record) = 0;
};
