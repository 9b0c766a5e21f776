#pragma once
#include "device/avocet/AvocetUnitBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "units/osprey/OspreyEnginePage.h"
#include "units/osprey/OspreyLibraryPage.h"
#include "units/osprey/OspreyParamGroupEngGeneral.h"
#include "units/osprey/OspreyParamGroupSpinel.h"
#include "units/osprey/OspreyParamGroupSysGlobal.h"
#include "units/osprey/OspreySystemPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class OspreySyncTask;

// The device ball of one Osprey unit: the status bar, the library, the "Frame" page and the pages
// of its two up-mix engines ("E1", "E2"), the unit's system group, the engines' general and Spinel
// groups, and the OspreySyncTask. The status reporter knows no loudness engines. UI thread.
class OspreyBall : public AvocetUnitBall {
public:
    static constexpr int OSPREY_ENGINES = 2;
    static constexpr int32_t LIBRARY_TAB_X = 376, SYSTEM_TAB_X = 452, FIRST_TAB_X = 528, TAB_STEP = 56, TAB_Y = 4;
    static constexpr int32_t NEWER_SOFTWARE = 0x010700;   // software 1.7.0
    static constexpr int32_t LABEL_FIRST = 502, LABELS = 32;
    static constexpr int32_t UNIT_STATUS = 39;    // the I/O bypass: the unit reports no alarm while it is set
    static constexpr int32_t CLOCK_MASTER = 41;
    static constexpr int32_t ALERT_POWER = 26;
    // Both tables of this program's Osprey are version 2.
    static constexpr int32_t LAYOUT = 2;

    explicit OspreyBall(int32_t slot, const char* name);
    ~OspreyBall() override;

    // The pages, the groups, and the task started over the ball's HvMsg services; the page that the
    // "StartPage" setting names is shown with its engine selected, else the "Frame" page.
    bool Create(UiBall* root);

    // DeviceBaseBall.
    // The system group (0, 1); per engine (3, 4) the general group (0 and 9) and the Spinel's (1);
    // null, with a warning line, for any other pair.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void ChaseEvents(EventRKey* key, Timecode time) override;
    bool IsEventReady() override;
    int32_t GetWarningLevel() override;
    bool HasLoudnessLog(int) override { return false; }
    int32_t GetIoBypassParam() override { return UNIT_STATUS; }
    // AvocetDevice.
    // "Spinel", the unit's only algorithm (1); "Empty" for any other.
    const char* GetAlgorithmName(int32_t algorithm) override;
    int32_t GetEngineCount() override { return OSPREY_ENGINES; }
    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLibraryButtonType4() override { return 3; }
    uint8_t GetLibraryButtonType5() override { return 4; }
    uint8_t GetLastPresetType() override { return 4; }
    // 16 channels on an AES board with software above 1.7.0, else 8.
    void InitChannels() override;

    // Puts algorithm `type`'s editor on engine `engine`'s page; nothing for another engine.
    void SetEngineAlgorithm(int32_t engine, int32_t type) override;
    // Shows the library (1000), the "Frame" page (1001) or engine 0's or 1's page (1004, 1005),
    // hiding the others; an engine's page selects its engine. Nothing for the page shown.
    void ShowPage(int32_t pageId);

    OspreyEnginePage& GetEnginePageOf(int engine) { return m_enginePages[static_cast<size_t>(engine == 1 ? 1 : 0)]; }
    OspreyParamGroupSysGlobal& GetSystemGroup() { return m_system; }
    OspreyLibraryPage& GetLibrary() { return m_library; }
    OspreySystemPage& GetFramePage() { return m_framePage; }
    OspreySystemPage& GetSystemPage() { return m_framePage; }
    AvocetUnitRoutingPage* GetRoutingPage() override { return m_framePage.GetRoutingPage(); }
    OspreySyncTask* GetOspreyTask() const;

    // The software-version message of a synchronisation; empty for none. `newerSoftware`: the unit
    // runs software above 1.7.0, without which it gets the 16-channel message every time.
    // `newerShown` tells whether the other new-software message was shown since binding.
    static std::string VersionMessage(bool conflict, bool olderTables, bool newerSoftware, int32_t status2000,
                                      int32_t control0, bool& newerShown);

protected:
    AvocetParamGroupSysGlobal* SystemGroup() override { return &m_system; }
    void OnRemoteLockChanged() override;
    std::string StartupVersionMessage(bool& newerShown) override;
    bool KeepsUserFaders(uint8_t group) const override { return group == OspreyParamGroupSpinel::GROUP; }
    std::unique_ptr<AvocetUnitMonitor> MakeMonitor() override;
    // The update page's work ends before the task does.
    void StopPageWork() override;
    // The scene, routing and system group 0 have no group here: their changes go to no widget.
    ParamGroupBase* ChangedGroup(uint8_t type, uint8_t group) override { return FindGroup(type, group); }

    FlipPageBall* TabPageOf(int32_t pageId) override;

private:
    ParamGroupBase* FindGroup(uint8_t type, uint8_t group);

    OspreyParamGroupSysGlobal m_system;
    std::array<std::unique_ptr<OspreyParamGroupEngGeneral>, OSPREY_ENGINES> m_engineGeneral;
    std::array<std::unique_ptr<OspreyParamGroupSpinel>, OSPREY_ENGINES> m_spinel;
    std::array<OspreyEnginePage, OSPREY_ENGINES> m_enginePages;
    OspreyLibraryPage m_library{this};
    OspreySystemPage m_framePage;
};
