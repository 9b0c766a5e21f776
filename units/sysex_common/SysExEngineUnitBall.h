#pragma once
#include "device/AlgoBall.h"
#include "device/params/ParamGroupBase.h"
#include "units/sysex_common/SysExUnitBall.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

class SysExTwinEnginePage;

// One algorithm a unit's engine runs: its number (engine parameter (1, 0, 32)), name, group and editor.
struct SysExAlgorithm {
    int32_t number = 0;
    const char* name = nullptr;
    std::unique_ptr<ParamGroupBase> (*makeGroup)(uint8_t type, uint8_t group) = nullptr;
    std::unique_ptr<AlgoBall> (*makeEditor)(int32_t engine, uint8_t type, uint8_t group) = nullptr;
};

// The device ball body of a System-Exclusive unit whose single engine runs one of a table of
// algorithms: the algorithm groups made at construction, the editor of the running algorithm on the
// family's engine page, replaced whenever the unit's algorithm changes (the placeholder, without
// Bypass, for a number without one), and faders from the editor's pages, else the unit's user
// assignments. UI thread only.
class SysExEngineUnitBall : public SysExUnitBall {
public:
    static constexpr uint8_t ENGINE = 1;
    static constexpr int32_t ENGINE_INDEX = 0;
    static constexpr int32_t ALGORITHM_ID = 32;   // engine general: the algorithm the engine runs
    static constexpr int32_t FADER_ASSIGN_ID = 34;

    // `algorithms` outlives the ball.
    SysExEngineUnitBall(int32_t deviceType, int32_t slotIndex, const char* slotName, std::span<const char* const> kinds,
                        std::span<const SysExAlgorithm> algorithms);
    ~SysExEngineUnitBall() override;

    static const SysExAlgorithm* Find(std::span<const SysExAlgorithm> algorithms, int32_t number);

    // Shows the editor of algorithm `number` on the engine page.
    void SetEngineAlgorithm(int32_t number);
    int32_t GetShownAlgorithm() const { return m_shownAlgorithm; }

    const char* GetAlgorithmName(int32_t number) override;
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address) override;
    void GetFaderParam(int fader, FaderAssignment& assignment) override;
    void DistributeChangedParams() override;
    AlgoBall* GetEditor() override { return m_editor.get(); }

protected:
    // The page the editor is attached to, with its Bypass and fader-select buttons.
    virtual SysExTwinEnginePage& EnginePage() = 0;
    // The family's destructor calls it after Shutdown, while the engine page still stands.
    void DeleteEditor();

private:
    std::span<const SysExAlgorithm> m_algorithms;
    std::map<int32_t, std::unique_ptr<ParamGroupBase>> m_groups;   // by algorithm number
    std::unique_ptr<AlgoBall> m_editor;
    int32_t m_shownAlgorithm = -1;
};
