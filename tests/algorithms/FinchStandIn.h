#pragma once
// A stand-in for the Finch unit's device ball (device type 10) until the unit exists, for the
// editors that run on it: its reverb groups are made with preset type 1 and the unit's algorithm id
// as parameter group, its editors with engine index 0, preset type 1 and that id; registration
// gives the editor meter module 1 (input meters from id 0, output meters from id 2), status meter
// module 0 id 0 and second module 2; its system I/O group (preset type 0, group 2) holds parameter
// 3, "Clock Mode". The fader harness builds it around the group with FinchHarness.
#include "algorithms/reverb/AlgoCalciteBall.h"
#include "algorithms/reverb/AlgoHaliteBall.h"
#include "algorithms/reverb/AlgoHowliteBall.h"
#include "algorithms/reverb/AlgoKerniteBall.h"
#include "algorithms/reverb/ParamGroupCalcite.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "algorithms/reverb/ParamGroupKernite.h"
#include "algorithms/reverb/AlgoQuartzBall.h"
#include "algorithms/reverb/AlgoRealgarBall.h"
#include "algorithms/reverb/AlgoSerpentineBall.h"
#include "algorithms/reverb/AlgoTalcBall.h"
#include "algorithms/reverb/ParamGroupQuartz.h"
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "algorithms/reverb/ParamGroupSerpentine.h"
#include "algorithms/reverb/ParamGroupTalc.h"
#include "device/DeviceType.h"
#include "device/params/ParamTableCheck.h"
#include "device/params/ParamTableGroup.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace algotest {

class FinchStandIn : public EngineDevice {
public:
    static constexpr uint8_t PRESET_TYPE = 1;
    static constexpr uint8_t SYSTEM_TYPE = 0;
    static constexpr uint8_t IO_GROUP = 2;
    static constexpr int32_t CLOCK_MODE = 3;

    // One algorithm the unit's engine runs, by the unit's id.
    struct Algorithm {
        int32_t id;
        const char* name;
        std::unique_ptr<ParamGroupBase> (*makeGroup)(uint8_t type, uint8_t group);
        std::unique_ptr<AlgoBall> (*makeEditor)(int32_t engine, uint8_t type, uint8_t group);
    };

    static std::span<const Algorithm> Algorithms()
    {
        static const Algorithm algorithms[] = {
            {ParamGroupHalite::FINCH_ID, "Halite", &Group<ParamGroupHalite>, &Editor<AlgoHaliteBall>},
            {ParamGroupHowlite::FINCH_ID, "Howlite", &Group<ParamGroupHowlite>, &Editor<AlgoHowliteBall>},
            {ParamGroupCalcite::FINCH_ID, "Calcite", &Group<ParamGroupCalcite>, &Editor<AlgoCalciteBall>},
            {ParamGroupKernite::FINCH_ID, "Kernite", &Group<ParamGroupKernite>, &Editor<AlgoKerniteBall>},
            {ParamGroupTalc::FINCH_ID, "Talc", &Group<ParamGroupTalc>, &Editor<AlgoTalcBall>},
            {ParamGroupQuartz::FINCH_ID, "Quartz", &Group<ParamGroupQuartz>, &Editor<AlgoQuartzBall>},
            {ParamGroupRealgar::FINCH_ID, "Realgar", &Group<ParamGroupRealgar>, &Editor<AlgoRealgarBall>},
            {ParamGroupSerpentine::FINCH_ID, "Serpentine", &Group<ParamGroupSerpentine>, &Editor<AlgoSerpentineBall>},
        };
        return algorithms;
    }
    static const Algorithm* Find(int32_t id)
    {
        for (const Algorithm& a : Algorithms())
            if (a.id == id)
                return &a;
        return nullptr;
    }
    static std::unique_ptr<ParamGroupBase> MakeGroup(int32_t id)
    {
        const Algorithm* a = Find(id);
        return a ? a->makeGroup(PRESET_TYPE, static_cast<uint8_t>(id)) : nullptr;
    }
    static std::unique_ptr<AlgoBall> MakeEditor(int32_t id)
    {
        const Algorithm* a = Find(id);
        return a ? a->makeEditor(0, PRESET_TYPE, static_cast<uint8_t>(id)) : nullptr;
    }

    explicit FinchStandIn(std::unique_ptr<ParamGroupBase> group)
        : EngineDevice(std::move(group), DEVICE_FINCH, "0001_Finch"), m_io(SYSTEM_TYPE, IO_GROUP, kIoRows)
    {
    }

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        return type == SYSTEM_TYPE && g == IO_GROUP ? &m_io : EngineDevice::GetParamGroup(type, g);
    }
    std::vector<std::pair<uint8_t, uint8_t>> OtherGroups() const override { return {{SYSTEM_TYPE, IO_GROUP}}; }
    const char* GetAlgorithmName(int32_t id) override
    {
        const Algorithm* a = Find(id);
        return a ? a->name : "";
    }
    void RegisterAlgoBall(AlgoBall* ball) override
    {
        ball->m_LevelMeterModule = 1;
        ball->m_InMeterBase = 0;
        ball->m_OutMeterBase = 2;
        ball->m_StatusMeterModule = 0;
        ball->m_StatusMeterId = 0;
        ball->m_DynMeterModule = 2;
    }

private:
    template <class G>
    static std::unique_ptr<ParamGroupBase> Group(uint8_t type, uint8_t group)
    {
        return std::make_unique<G>(type, group);
    }
    template <class E>
    static std::unique_ptr<AlgoBall> Editor(int32_t engine, uint8_t type, uint8_t group)
    {
        return std::make_unique<E>(engine, type, group);
    }

    static constexpr ParamRow kIoRows[] = {Row(CLOCK_MODE, "Clock Mode", 0, 1)};
    static_assert(CheckParamTable(kIoRows));
    ParamTableGroup m_io;
};

// The fader harness with the Finch stand-in as its device.
class FinchHarness : public AlgoFaderHarness {
protected:
    void StartFinch(int32_t id) { Start(FinchStandIn::MakeGroup(id), FinchStandIn::MakeEditor(id)); }
    std::unique_ptr<EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        return std::make_unique<FinchStandIn>(std::move(group));
    }
};

}  // namespace algotest
