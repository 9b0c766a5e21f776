#pragma once
#include "units/sysex_common/SysExEngineUnitBall.h"
#include "units/sysex_common/SysExTwinEnginePage.h"
#include "units/sysex_common/SysExLibraryPage.h"
#include "units/wren_finch/FinchSystemPage.h"
#include "units/wren_finch/FinchPresetSearch.h"
#include "units/wren_finch/FinchSearchPage.h"
#include "units/wren_finch/FinchStoreWizard.h"

#include <cstdint>
#include <memory>

struct FamilyRecord;

// The device ball of one Finch reverb unit: the engine-unit body with the Finch's groups, its
// Engine page and monitor strip, and the editor of the reverb algorithm its single engine runs.
// UI thread only.
class FinchBall : public SysExEngineUnitBall {
public:
    static constexpr int32_t ENGINE_TAB_X = 564;
    static constexpr int32_t SYSTEM_TAB_X = 488;
    static constexpr int32_t TAB_Y = 4;
    // The reverb algorithms the unit's engine runs, by the number engine parameter (1, 0, 32) gives.
    static constexpr int32_t KERNITE = 2, TALC = 3, HALITE = 4, HOWLITE = 5, CALCITE = 6, QUARTZ = 7, REALGAR = 8,
                             SERPENTINE = 9;

    FinchBall(int32_t slotIndex, const char* slotName);
    ~FinchBall() override;

    bool Create(UiBall* root);

    // The unit's algorithm table: name, group (engine type, group `number`) and editor (engine index 0)
    // of algorithm `number`; null for a number without one.
    static const char* AlgorithmName(int32_t number);
    static std::unique_ptr<ParamGroupBase> MakeAlgorithmGroup(int32_t number);
    static std::unique_ptr<AlgoBall> MakeAlgorithmEditor(int32_t number);
    // What registration gives an editor of the unit's engine: its name range and meter sources.
    static void RegisterEditor(AlgoBall& editor);

    void RegisterAlgoBall(AlgoBall* editor) override;
    FlipPageBall* GetTopPage(int32_t id) override;
    std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) override;

    SysExTwinEnginePage& GetEnginePage() { return m_enginePage; }
    SysExLibraryPage& GetLibraryPage() { return m_libraryPage; }
    FinchSystemPage& GetSystemPage() { return m_systemPage; }
    FinchSearchPage& GetSearchPage() { return m_searchPage; }
    FinchStoreWizard& GetStoreWizard() { return m_storeWizard; }
    FinchPresetSearch::Settings m_search;   // the library's preset search, kept over page switches

protected:
    SysExTwinEnginePage& EnginePage() override { return m_enginePage; }

private:
    SysExTwinEnginePage m_enginePage;
    FinchSystemPage m_systemPage;
    SysExLibraryPage m_libraryPage;
    FinchSearchPage m_searchPage;     // the Recall page's "Search" tab
    FinchStoreWizard m_storeWizard;   // the Store page's "Wizard"
};

// The factory of device type 10.
DeviceBaseBall* CreateFinchBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);
