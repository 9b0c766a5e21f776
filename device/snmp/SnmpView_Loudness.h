#pragma once
#include "device/snmp/SnmpView_DevBase.h"

#include <array>
#include <cstdint>
#include <string>

class AlgoBall;
class DeviceBaseBall;
class SnmpAgent;

// A status reporter that also publishes the last loudness program report and the short-term overs
// of the first engine running the family's loudness meter: it arms that engine, asks the task for
// the program's report when the meter's state announces one, and tells the task the program id
// the engine moves on to. The family says where those live. UI thread only.
class SnmpView_Loudness : public SnmpView_DevBase {
public:
    // Where a program report block keeps its two maxima.
    enum class MaximaOrder { MOMENTARY_FIRST, SHORT_TERM_FIRST };

    struct LoudnessRules {
        uint8_t sceneType = 0;          // its change stamp disarms every engine
        uint8_t engineTypeOffset = 1;   // engine e's own stamp is that of preset type e + this
        int firstEngine = 0;            // engines before it never take part
        int32_t algorithm = NONE;       // the loudness meter's algorithm (the editor's group)
        int32_t reportReady = 0;        // the meter state that announces a finished program
        MaximaOrder maxima = MaximaOrder::MOMENTARY_FIRST;
    };
    static constexpr int32_t NONE = -1;   // a family without loudness reports
    static constexpr int32_t NO_PROGRAM = 999;   // sent for a program id below 1

    SnmpView_Loudness(DeviceBaseBall* ball, const LoudnessRules& rules);
    SnmpView_Loudness(DeviceBaseBall* ball, const LoudnessRules& rules, SnmpAgent& agent);

    // The record's texts of a short-term-over record and of a program report block (host order).
    static std::string OverText(const StatusBlock& status);
    static std::string ProgramText(const ReportBlock& report, MaximaOrder maxima);

protected:
    // The report steps of a refresh with the link synchronised.
    void ReportLoudness();
    void SetLoudnessAlgorithm(int32_t algorithm) { m_rules.algorithm = algorithm; }

    virtual int EngineCount() = 0;
    // Engine `engine`'s editor, whose group is the algorithm it runs; null for none.
    virtual const AlgoBall* EngineEditor(int engine) = 0;
    virtual int32_t ReadProgramId(int engine) = 0;
    virtual int32_t ReadLoudnessState(int engine) = 0;

private:
    struct EngineWatch {
        bool armed = false;
        uint32_t stamp = 0;
        int32_t programId = 0;
        int32_t meterState = 0;
    };
    void FollowEngine(int engine);

    LoudnessRules m_rules;
    uint32_t m_sceneStamp = 0;
    std::array<EngineWatch, ENGINES> m_engines{};
};
