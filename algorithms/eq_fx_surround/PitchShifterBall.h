#pragma once
#include "algorithms/eq_fx_surround/PitchStepControls.h"
#include "device/AlgoTableBall.h"
#include "device/params/ParamLink.h"

#include <cstdint>
#include <span>

class ParamField;

// What a pitch shifter's editor adds to its table: the step controls on the first panel of the
// Pitch page, the mode that links the second pitch to the first, the fields that linking disables,
// and an optional effect switch that disables the effect fields.
struct PitchShifterRules {
    PitchStepControls::Target steps;
    int32_t modeId;
    bool (*linked)(int32_t mode);
    std::span<const int32_t> mainLinkedFields;    // on the Main page (page 0)
    std::span<const int32_t> pitchLinkedFields;   // on the Pitch page (page 1)
    bool unitOnPitchPage;   // the unit field's change refreshes the step texts at once
    int32_t effectId = -1;   // -1: none
    int32_t effectEnabled = 0;
    std::span<const int32_t> effectFields = {};   // on page 2
};

// A pitch shifter's editor: an AlgoTableBall whose Pitch page carries PitchStepControls. The mode
// follows at once (its link's owner is the editor); a page's state is read again when it is shown,
// and the effect fields only then. UI thread only.
class PitchShifterBall : public AlgoTableBall {
public:
    static constexpr int PAGE_MAIN = 0, PAGE_PITCH = 1, PAGE_EFFECT = 2;

    PitchShifterBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const AlgoEditorRecord& record,
                     const PitchShifterRules& rules);
    ~PitchShifterBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateMainLinkState();
    void UpdatePitchLinkState();
    void UpdateEffectState();

    PitchStepControls& Steps() { return m_steps; }
    ParamField* Field(int32_t id) { return FindField(this, id); }
    bool IsLinked() { return m_rules.linked(OwnValue(m_rules.modeId)); }

private:
    void DisableFields(std::span<const int32_t> ids, bool disabled);
    void RefreshShownPage();

    const PitchShifterRules& m_rules;
    PitchStepControls m_steps;
    ParamLink m_modeLink;
};
