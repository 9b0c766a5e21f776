#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitBall.h"
#include "units/ibis/IbisEnginePage.h"
#include "units/ibis/IbisLibraryPage.h"
#include "units/ibis/IbisParamGroupEng.h"
#include "units/ibis/IbisParamGroupRouter.h"
#include "units/ibis/IbisParamGroupSysGlobal.h"
#include "units/ibis/IbisSystemPage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IbisSyncTask;

// The device ball of one Ibis unit: the status bar, the library, the "Frame" page and three engine
// pages ("E1".."E3"), each running the Chert reverb, the unit's system and router groups, one
// engine group per engine, and the IbisSyncTask. No SNMP reporter and no loudness logs. UI thread.
class IbisBall : public AvocetUnitBall {
public:
    static constexpr int IBIS_ENGINES = 3;
    static constexpr int32_t FIRST_TAB_X = 472, TAB_STEP = 56, TAB_Y = 4;
    static constexpr int32_t LIBRARY_TAB_X = 320, SYSTEM_TAB_X = 396;
    static constexpr int32_t ENGINE_TAB_SKIN = SKIN_NORMAL;
    static constexpr int32_t CHANNELS = 130;
    static constexpr int32_t LABEL_FIRST = 629;
    static constexpr int32_t ENGINE_FIRST = 261, ENGINE_IDS = 114;
    static constexpr int32_t MUTE = 154;
    static constexpr int32_t SAMPLERATE_DOMAIN = 155;
    static constexpr int32_t NEWER_SOFTWARE = 0x010100;
    static constexpr uint8_t ENGINE_GROUP = 8;

    explicit IbisBall(int32_t slot, const char* name);
    ~IbisBall() override;

    // The pages, the groups, and the task started over the ball's HvMsg services; the page that the
    // "StartPage" setting names is shown (its engine is not selected).
    bool Create(UiBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // DeviceBaseBall.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void ChaseEvents(EventRKey* key, Timecode time) override;
    bool IsEventReady() override { return true; }
    int32_t GetErrorLevel() override;
    int32_t GetWarningLevel() override;
    // The unit's assignment of the fader on the editor's first fader page, from the engine's
    // selector and quick parameters; none when its algorithm group lacks the parameter.
    void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address) override;
    // The selected engine's editor checks an override; never valid for the ball itself.
    bool CheckFaderParam(FaderAssignment& assignment) override;
    bool HasLoudnessLog(int) override { return false; }
    int32_t GetIoBypassParam() override { return MUTE; }

    // `statusMeter(n)` reads status meter n (kind 0).
    using StatusMeter = std::function<int32_t(int)>;
    // 100 while the link is not running or status meter 2, 3 or 5 reads 3 (an error); else 0.
    static int32_t ErrorLevelOf(const LinkState& link, const StatusMeter& statusMeter);
    // 0 while the link is not running; 100 before the unit is read, on a version conflict or a
    // failed reading, when status meter 38 or 37 reads 1, or 2, 3, 5 or 4 reads 2; else 0.
    static int32_t WarningLevelOf(const LinkState& link, const StatusMeter& statusMeter);

    // AvocetDevice.
    int32_t GetEngineCount() override { return IBIS_ENGINES; }
    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLibraryButtonType4() override { return 3; }
    uint8_t GetLibraryButtonType5() override { return 4; }
    uint8_t GetLibraryButtonType6() override { return 5; }
    uint8_t GetLastPresetType() override { return 5; }
    // All 130 channel entries in use.
    void InitChannels() override;
    // The mid sample rates are allowed ("Samplerate Domain" set).
    bool IsOptionSet();

    // Puts algorithm `type`'s editor on engine `engine`'s page; an engine that runs the Chert keeps it.
    void SetEngineAlgorithm(int32_t engine, int32_t type) override;
    // Shows the library (1000), the "Frame" page (1001) or the page of engine 0..2 (1004..1006),
    // hiding the others; an engine's page selects its engine. Nothing for the page shown.
    void ShowPage(int32_t pageId);
    bool IsPageShown(int32_t pageId);

    IbisEnginePage& GetEnginePageOf(int engine) { return m_enginePages[static_cast<size_t>(engine % IBIS_ENGINES)]; }
    IbisParamGroupSysGlobal& GetSystemGroup() { return m_system; }
    IbisSystemPage& GetFramePage() { return m_systemPage; }
    IbisLibraryPage& GetLibrary() { return m_library; }
    IbisSetupPage& GetSetupPage() { return m_systemPage.GetSystemPage().Setup(); }
    IbisSyncTask* GetIbisTask() const;

protected:
    AvocetParamGroupSysGlobal* SystemGroup() override { return nullptr; }
    void OnRemoteLockChanged() override;
    std::string StartupVersionMessage(bool& newerShown) override;
    bool KeepsUserFaders(uint8_t group) const override { return group == ENGINE_GROUP; }
    std::unique_ptr<AvocetUnitMonitor> MakeMonitor() override;
    void StopPageWork() override;

private:
    FlipPageBall* PageOf(int32_t pageId);

    IbisParamGroupSysGlobal m_system;
    IbisParamGroupRouter m_router;
    std::array<std::unique_ptr<IbisParamGroupEng>, IBIS_ENGINES> m_engineGroups;
    std::array<IbisEnginePage, IBIS_ENGINES> m_enginePages;
    IbisLibraryPage m_library{this};
    IbisSystemPage m_systemPage;
};
