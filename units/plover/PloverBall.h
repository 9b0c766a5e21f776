#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitBall.h"
#include "units/plover/PloverEnginePage.h"
#include "units/plover/PloverLibraryPage.h"
#include "units/plover/PloverParamGroupCobalt.h"
#include "units/plover/PloverParamGroupEgret.h"
#include "units/plover/PloverParamGroupKyanite.h"
#include "units/plover/PloverParamGroupSysGlobal.h"
#include "units/plover/PloverSystemPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class PloverSyncTask;

// The device ball of one Plover unit: the status bar, the library and four engine pages ("E1", "E2"
// processing, "M1", "M2" loudness meters) with the editor each engine's algorithm asks for, the
// unit's system group, engine-general, Cobalt and Kyanite groups, and the PloverSyncTask. UI thread.
class PloverBall : public AvocetUnitBall {
public:
    static constexpr int32_t FIRST_TAB_X = 416, TAB_STEP = 56, TAB_Y = 4;
    static constexpr int32_t LIBRARY_TAB_X = 264;
    static constexpr int32_t FRAME_TAB_X = 340;
    static constexpr int32_t ALERT_POWER = 26;
    static constexpr int32_t CLOCK_MASTER = 61;

    explicit PloverBall(int32_t slot, const char* name);
    ~PloverBall() override;

    // The pages, the groups, and the task started over the ball's HvMsg services; the page that the
    // "StartPage" setting names is shown with its engine selected.
    bool Create(UiBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // DeviceBaseBall.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void ChaseEvents(EventRKey* key, Timecode time) override;
    bool IsEventReady() override;
    int32_t GetWarningLevel() override;

    // AvocetDevice.
    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLibraryButtonType4() override { return 3; }
    uint8_t GetLibraryButtonType5() override { return 4; }
    uint8_t GetLibraryButtonType6() override { return 5; }
    uint8_t GetLibraryButtonType7() override { return 6; }
    uint8_t GetLastPresetType() override { return 6; }
    // 16 channels on an AES board with newer software, else 8.
    void InitChannels() override;

    // Puts algorithm `type`'s editor on engine `engine`'s page; nothing for an engine past the
    // fourth or the type the editor has already; a type without an editor leaves none.
    void SetEngineAlgorithm(int32_t engine, int32_t type) override;
    void SetEnginePanelAllowed(int32_t engine, bool allowed);
    // Shows the library (1000), the "Frame" page (1001) or the page of engine 0..3 (1004..1007),
    // hiding the others; an engine's page selects its engine.
    void ShowPage(int32_t pageId);

    PloverLibraryPage& GetLibrary() { return m_library; }
    PloverEnginePage& GetEnginePageOf(int engine) { return m_enginePages[static_cast<size_t>(engine & 3)]; }
    PloverParamGroupSysGlobal& GetSystemGroup() { return m_system; }
    PloverSystemPage& GetSystemPage() { return m_systemPage; }
    AvocetUnitRoutingPage* GetRoutingPage() override;
    PloverSyncTask* GetPloverTask() const;

    // The software-version message of a synchronisation; empty for none. `newerShown` tells
    // whether the newer-software message was shown since binding, and becomes true with it.
    static std::string VersionMessage(bool conflict, bool olderTables, int32_t status2000, int32_t control0,
                                      bool& newerShown);

protected:
    AvocetParamGroupSysGlobal* SystemGroup() override { return &m_system; }
    void OnRemoteLockChanged() override;
    std::string StartupVersionMessage(bool& newerShown) override;
    bool KeepsUserFaders(uint8_t group) const override;
    std::unique_ptr<AvocetUnitMonitor> MakeMonitor() override;
    // The update page's worker and the link's upload mode end before the task goes.
    void StopPageWork() override;

private:
    PloverParamGroupSysGlobal m_system;
    std::array<std::unique_ptr<AvocetParamGroupEngGeneral>, ENGINES> m_engineGeneral;
    std::array<std::unique_ptr<PloverParamGroupCobalt>, 2> m_cobalt;   // the processing engines
    std::array<std::unique_ptr<PloverParamGroupKyanite>, 2> m_kyanite;
    std::array<std::unique_ptr<PloverParamGroupEgret>, 2> m_egret;     // the meter engines
    std::array<PloverEnginePage, ENGINES> m_enginePages;
    PloverLibraryPage m_library{this};
    PloverSystemPage m_systemPage;
};
