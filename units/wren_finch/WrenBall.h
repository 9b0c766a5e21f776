#pragma once
#include "units/sysex_common/SysExUnitBall.h"
#include "units/wren_finch/WrenEnginePage.h"
#include "units/wren_finch/WrenLibraryPage.h"
#include "units/wren_finch/WrenSystemPage.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <memory>

struct FamilyRecord;

// The device ball of one Wren: the System-Exclusive unit body with the Wren's groups, its System and
// Engine pages, the Library tab and its monitor strip. UI thread only.
class WrenBall : public SysExUnitBall {
public:
    static constexpr int32_t TAB_Y = 4;
    static constexpr int32_t LIBRARY_TAB_X = 412;
    static constexpr int32_t SYSTEM_TAB_X = 488;
    static constexpr int32_t ENGINE_TAB_X = 564;

    WrenBall(int32_t slotIndex, const char* slotName);
    ~WrenBall() override;

    // Starts the task and lays the ball out under the root, hidden, on its Engine page.
    bool Create(UiBall* root);

    FlipPageBall* GetTopPage(int32_t id) override;
    std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) override;

    WrenLibraryPage& GetLibraryPage() { return m_libraryPage; }
    WrenSystemPage& GetSystemPage() { return m_systemPage; }
    WrenEnginePage& GetEnginePage() { return m_enginePage; }

private:
    WrenLibraryPage m_libraryPage;
    WrenSystemPage m_systemPage;
    WrenEnginePage m_enginePage;
};

// The factory of device type 9.
DeviceBaseBall* CreateWrenBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);
