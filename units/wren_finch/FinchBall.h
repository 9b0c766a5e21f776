#pragma once
#include "device/AlgoBall.h"
#include "device/params/ParamGroupBase.h"
#include "units/sysex_common/SysExLibraryPage.h"
#include "units/sysex_common/SysExTwinEnginePage.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/wren_finch/FinchPresetSearch.h"

#include <array>
#include <cstdint>
#include <memory>

struct FamilyRecord;

// The device ball of one Finch reverb unit: the System-Exclusive unit body with the Finch's groups,
// its Engine page and monitor strip, and the editor of the reverb algorithm its single engine runs,
// replaced whenever the unit's algorithm changes. UI thread only.
class FinchBall : public SysExUnitBall {
public:
    static constexpr int32_t ENGINE_TAB_X = 564;
    static constexpr int32_t TAB_Y = 4;
    static constexpr int32_t FIRST_ALGORITHM = 2;
    static constexpr int32_t LAST_ALGORITHM = 9;

    FinchBall(int32_t slotIndex, const char* slotName);
    ~FinchBall() override;

    bool Create(UiBall* root);

    // Shows the editor of algorithm `number`; the placeholder, without Bypass, for one the unit has no editor of.
    void SetEngineAlgorithm(int32_t number);
    int32_t GetShownAlgorithm() const { return m_shownAlgorithm; }

    const char* GetAlgorithmName(int32_t number) override;
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void RegisterAlgoBall(AlgoBall* editor) override;
    void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address) override;
    void DistributeChangedParams() override;
    FlipPageBall* GetTopPage(int32_t id) override;
    AlgoBall* GetEditor() override { return m_editor.get(); }
    std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) override;

    SysExTwinEnginePage& GetEnginePage() { return m_enginePage; }
    SysExLibraryPage& GetLibraryPage() { return m_libraryPage; }
    FinchPresetSearch::Settings m_search;   // the library's preset search, kept over page switches

private:
    SysExTwinEnginePage m_enginePage;
    SysExLibraryPage m_libraryPage;
    std::array<std::unique_ptr<ParamGroupBase>, LAST_ALGORITHM + 1> m_algorithmGroups;
    std::unique_ptr<AlgoBall> m_editor;
    int32_t m_shownAlgorithm = -1;
};

// The factory of device type 10.
DeviceBaseBall* CreateFinchBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);
