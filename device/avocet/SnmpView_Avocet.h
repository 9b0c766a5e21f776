#pragma once
#include "device/snmp/SnmpView_Loudness.h"

#include <cstdint>

class AvocetDevice;
class SnmpAgent;

// The status reporter of the newer units: link from the unit's task, presence, clip, silence and
// clock from the unit's system parameters while no upload runs, and the loudness reports of the
// metering engines (3 and 4) when the family names their algorithm. UI thread only.
class SnmpView_Avocet : public SnmpView_Loudness {
public:
    static constexpr int FIRST_METER_ENGINE = 2;
    static constexpr uint8_t ENGINE_GENERAL_GROUP = 9;
    static constexpr int32_t P_PROGRAM_ID = 241;   // engine 3's; each later engine's 63 further on
    static constexpr int32_t PROGRAM_ID_STEP = 63;
    static constexpr int KIND_LOUDNESS_STATE = 5;
    static constexpr int LOUDNESS_STATE_INDEX = 20;
    static constexpr int32_t REPORT_READY = 1;

    // `loudnessAlgorithm`: the algorithm of the engines whose reports go out; NONE for none.
    explicit SnmpView_Avocet(AvocetDevice* ball, int32_t loudnessAlgorithm = NONE);
    SnmpView_Avocet(AvocetDevice* ball, int32_t loudnessAlgorithm, SnmpAgent& agent);

    int32_t GetLinkStatus() override;
    void Refresh(int32_t status) override;

    // The clock state of the record from the unit's clock source `c` and lock state `d`.
    static int32_t ClockState(int32_t source, int32_t lock);

protected:
    int EngineCount() override;
    const AlgoBall* EngineEditor(int engine) override;
    int32_t ReadProgramId(int engine) override;
    int32_t ReadLoudnessState(int engine) override;

private:
    AvocetDevice* m_unit;
};
