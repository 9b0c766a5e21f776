#pragma once
#include "device/snmp/SnmpView_DevBase.h"

#include <array>
#include <cstdint>

class CondorBall;
class SnmpAgent;

// The frame's status reporter: link from the frame's task, presence and engine signal warnings
// from the system parameters, clip and silence from the 16 clip indicators, the clock state of
// the second-generation Kite and Merlin. UI thread only.
class SnmpView_Mainframe : public SnmpView_DevBase {
public:
    static constexpr int INDICATORS = 16;
    static constexpr int ENGINES = 4;
    static constexpr uint32_t SILENCE_MS = 15000;   // an indicator unchanged this long is silence
    static constexpr int KIND_CLIP = 10;
    static constexpr int POLL_GROUP = 4;

    explicit SnmpView_Mainframe(CondorBall* ball);
    SnmpView_Mainframe(CondorBall* ball, SnmpAgent& agent);

    int32_t GetLinkStatus() override;
    void Refresh(int32_t status) override;

private:
    // Presence, clip and silence, clock; answers the status they raise.
    int32_t ReadFrameState(int32_t status);

    CondorBall* m_frame;
    bool m_pollRequested = false;   // once per reporter: the task polls group 4 from then on
    std::array<uint32_t, INDICATORS> m_indicatorCounts{};
    std::array<uint32_t, INDICATORS> m_indicatorTimes{};
    bool m_indicatorsSeen = false;
};
