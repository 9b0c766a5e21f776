#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitBall.h"
#include "units/heron/HeronEnginePage.h"
#include "units/heron/HeronLibraryPage.h"
#include "units/heron/HeronParamGroupGauge.h"
#include "units/heron/HeronParamGroupHematite.h"
#include "units/heron/HeronParamGroupHessonite.h"
#include "units/heron/HeronParamGroupSysGlobal.h"
#include "units/heron/HeronSystemPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeronSyncTask;

// The device ball of one Heron unit: the status bar, the library page and four engine pages with
// the editor each engine's algorithm asks for, the unit's system group and engine-general groups,
// and the HeronSyncTask. UI thread.
class HeronBall : public AvocetUnitBall {
public:
    static constexpr int32_t NEWER_SOFTWARE = 0x014600;
    static constexpr int32_t LAYOUT_VERSION = 40;   // control 0 and status 2000 of a unit this program knows

    HeronBall(int32_t slot, const char* name, int32_t hardwareMode = 0);
    ~HeronBall() override;

    // The pages, the groups, and the task started over the ball's HvMsg services.
    bool Create(UiBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // DeviceBaseBall.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;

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
    static int32_t ChannelsFor(int32_t board, bool newerSoftware) { return board == 1 && newerSoftware ? 16 : 8; }

    // Puts algorithm `type`'s editor on engine `engine`'s page; nothing for an engine past the
    // fourth, a value with bit 15 set, or the type the editor has already.
    void SetEngineAlgorithm(int32_t engine, int32_t type) override;
    void SetEnginePanelAllowed(int32_t engine, bool allowed);
    // Shows the library page (1000) or the page of engine 0..3 (1004..1007), hiding the others.
    void ShowPage(int32_t pageId);

    HeronEnginePage& GetEnginePageOf(int engine) { return m_enginePages[static_cast<size_t>(engine & 3)]; }
    HeronLibraryPage& GetLibrary() { return m_library; }
    HeronSystemPage& GetSystemPage() { return m_systemPage; }
    AvocetUnitRoutingPage* GetRoutingPage() override;
    HeronParamGroupSysGlobal& GetSystemGroup() { return m_system; }
    HeronSyncTask* GetHeronTask() const;

    // The software-version message of a synchronisation; empty for none. `newerShown` tells
    // whether the newer-software message was shown since construction, and becomes true with it.
    // `newerFlag` is the task's newer-software flag, `unitNewer` HasNewerSoftware.
    static std::string VersionMessage(bool conflict, bool newerFlag, bool unitNewer, int32_t status2000,
                                      int32_t control0, bool& newerShown);

protected:
    AvocetParamGroupSysGlobal* SystemGroup() override { return &m_system; }
    void OnRemoteLockChanged() override;
    void StopPageWork() override;
    std::string StartupVersionMessage(bool& newerShown) override;
    bool KeepsUserFaders(uint8_t group) const override { return group >= 1 && group <= 3; }
    std::unique_ptr<AvocetUnitMonitor> MakeMonitor() override;

private:

    HeronParamGroupSysGlobal m_system;
    std::array<std::unique_ptr<AvocetParamGroupEngGeneral>, ENGINES> m_engineGeneral;
    std::array<HeronParamGroupHessonite, 2> m_hessonite{HeronParamGroupHessonite(0), HeronParamGroupHessonite(1)};
    std::array<HeronParamGroupHematite, 2> m_hematite{HeronParamGroupHematite(0), HeronParamGroupHematite(1)};
    std::array<HeronParamGroupGauge, 2> m_gauge{HeronParamGroupGauge(2), HeronParamGroupGauge(3)};
    std::array<HeronEnginePage, ENGINES> m_enginePages;
    HeronLibraryPage m_library{this};
    HeronSystemPage m_systemPage;
    int32_t m_hardwareMode;
    int32_t m_shownPage = LIBRARY_PAGE_ID;
};
