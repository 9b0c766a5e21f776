#pragma once
#include "units/sysex_common/SysExLibraryPage.h"
#include "units/sysex_common/SysExTwinEnginePage.h"
#include "units/sysex_common/SysExTwinSystemPage.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <memory>

struct FamilyRecord;
class AlgoBall;
class SysExTwinAlgoGroup;
class SysExUnitTask;

// The device ball body of the Wren and the Gannet: the System-Exclusive unit body with the family's
// groups, its System and Engine pages, the Library tab and the monitor strip. UI thread only.
class SysExTwinBall : public SysExUnitBall {
public:
    static constexpr int32_t TAB_Y = 4;
    static constexpr int32_t LIBRARY_TAB_X = 412;
    static constexpr int32_t SYSTEM_TAB_X = 488;
    static constexpr int32_t ENGINE_TAB_X = 564;
    static constexpr int SHOWN_SLOTS = 8;

    // What the two families differ in; it outlives the ball.
    struct Twin {
        int32_t deviceType = 0;
        const char* typeName = nullptr;
        const char* snmpLabel = nullptr;
        const SysExBankFileRecord* bankFiles = nullptr;
        const SysExTwinSystemPage::Texts* systemTexts = nullptr;
        bool monitorTakesSlot = true;   // the monitor is created with the slot index, else 0
        std::unique_ptr<SysExTwinAlgoGroup> (*makeAlgoGroup)() = nullptr;   // the engine group (1, 2)
        std::unique_ptr<AlgoBall> (*makeEditor)() = nullptr;               // its editor on the Engine page
    };

    SysExTwinBall(const Twin& twin, int32_t slotIndex, const char* slotName);
    ~SysExTwinBall() override;

    // Starts the task and lays the ball out under the root, hidden, on its Engine page.
    bool CreateTwin(UiBall* root, const FamilyRecord& family, std::unique_ptr<SysExUnitTask> task);

    FlipPageBall* GetTopPage(int32_t id) override;
    AlgoBall* GetEditor() override { return m_editor.get(); }
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) override;

    SysExLibraryPage& GetLibraryPage() { return m_libraryPage; }
    SysExTwinSystemPage& GetSystemPage() { return m_systemPage; }
    SysExTwinEnginePage& GetEnginePage() { return m_enginePage; }

private:
    const Twin& m_twin;
    SysExLibraryPage m_libraryPage;
    SysExTwinSystemPage m_systemPage;
    SysExTwinEnginePage m_enginePage;
    std::unique_ptr<SysExTwinAlgoGroup> m_algoGroup;
    std::unique_ptr<AlgoBall> m_editor;   // a child of the Engine page, not owned by it; deleted first
};
