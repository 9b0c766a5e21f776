#pragma once
#include "device/snmp/SnmpView_Loudness.h"
#include "mainframe/FrameReportSink.h"

#include <array>
#include <cstdint>

class CondorBall;
class SnmpAgent;

// The frame's status reporter: link from the frame's task, presence and engine signal warnings
// from the system parameters, clip and silence from the 16 clip indicators, the clock state of
// the second-generation Kite and Merlin, and the last program report of the first engine that runs
// the loudness meter. UI thread only, except the sink, which the frame's task calls.
class SnmpView_Mainframe : public SnmpView_Loudness, public FrameReportSink {
public:
    static constexpr int INDICATORS = 16;
    static constexpr uint32_t SILENCE_MS = 15000;   // an indicator unchanged this long is silence
    static constexpr int KIND_CLIP = 10;
    static constexpr int POLL_GROUP = 4;
    static constexpr int32_t LOUDNESS_ALGORITHM = 46;
    static constexpr int32_t P_PROGRAM_ID = 20;          // in the loudness meter's group
    static constexpr int KIND_LOUDNESS_STATE = 11;       // meter index: the engine
    static constexpr int32_t REPORT_READY = 2000;        // the state that announces a finished program
    static_assert(REPORT_BYTES == FrameReportSink::REPORT_SIZE && STATUS_BYTES == FrameReportSink::STATUS_SIZE);

    explicit SnmpView_Mainframe(CondorBall* ball);
    SnmpView_Mainframe(CondorBall* ball, SnmpAgent& agent);

    int32_t GetLinkStatus() override;
    void Refresh(int32_t status) override;

    void OnEngineReport(int engine, int32_t value, const uint8_t* report) override { SetEngineReport(engine, value, report); }
    void OnEngineStatus(int engine, int32_t value, const uint8_t* status) override { SetEngineStatus(engine, value, status); }

protected:
    int EngineCount() override;
    const AlgoBall* EngineEditor(int engine) override;
    int32_t ReadProgramId(int engine) override;
    int32_t ReadLoudnessState(int engine) override;

private:
    // Presence, clip and silence, clock; answers the status they raise.
    int32_t ReadFrameState(int32_t status);

    CondorBall* m_frame;
    bool m_pollRequested = false;   // once per reporter: the task polls group 4 from then on
    std::array<uint32_t, INDICATORS> m_indicatorCounts{};
    std::array<uint32_t, INDICATORS> m_indicatorTimes{};
    bool m_indicatorsSeen = false;
};
