#pragma once
#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"

#include <cstdint>
#include <memory>

// Stands in for the Egret unit's device ball until that family exists: it owns the engine's
// group (preset type 1, group 2) and gives its engine page the loudness editor while the engine's
// algorithm type reads 2, the empty editor otherwise. UI thread only.
class EgretStandInBall : public DeviceBaseBall {
public:
    static constexpr int32_t LOUDNESS_ALGORITHM_TYPE = 2;

    EgretStandInBall(int32_t deviceType, int32_t slot, const char* name);
    ~EgretStandInBall() override;

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    // Gives a new editor the engine's meter modules.
    void RegisterAlgoBall(AlgoBall* editor) override;
    // The modules of the engine's input and output levels and of its loudness words.
    void SetMeterModules(int16_t levels, int16_t loudness)
    {
        m_levelModule = levels;
        m_loudnessModule = loudness;
    }

    // Builds the editor of algorithm type `type` under `enginePage` when the type differs from the
    // one shown (the old editor is deleted first); the editor shown, null when none could be made.
    AlgoBall* SetAlgorithmType(int32_t type, UiBall* enginePage);
    AlgoBall* GetEditor() const { return m_editor.get(); }
    void DeleteEditor();

private:
    ParamGroupEgret m_engine;
    std::unique_ptr<AlgoBall> m_editor;
    int32_t m_type = -1;
    int16_t m_levelModule = 0;
    int16_t m_loudnessModule = 0;
};
