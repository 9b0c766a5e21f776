#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetUnitBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "units/kestrel/DeviceParamGroupCal.h"
#include "units/kestrel/DeviceParamGroupDose.h"
#include "units/kestrel/DeviceParamGroupIn.h"
#include "units/kestrel/DeviceParamGroupOut.h"
#include "units/kestrel/KestrelParamGroupGauge.h"
#include "units/kestrel/KestrelParamGroupRouter.h"
#include "units/kestrel/KestrelParamGroupSysGlobal.h"
#include "units/kestrel/edit/DeviceEditPage.h"
#include "units/kestrel/frame/KestrelSystemPage.h"
#include "units/kestrel/library/KestrelLibraryPage.h"
#include "units/kestrel/main_page/DeviceMainPage.h"
#include "units/kestrel/meters/KestrelEnginePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KestrelSyncTask;

// The device ball of one Kestrel monitor controller: the status bar, the library, the "Frame",
// "Main" and "Edit" pages and the pages of the two loudness-meter engines ("M1", whose tab stays
// hidden, and "M2"), the unit's system and router groups, the meter engines' general groups and
// the KestrelSyncTask. UI thread, except the level functions, which the task's thread calls too.
class KestrelBall : public AvocetUnitBall {
public:
    static constexpr int32_t MAIN_PAGE_ID = 1002, EDIT_PAGE_ID = 1003;
    static constexpr int32_t M1_PAGE_ID = 1006, M2_PAGE_ID = 1007;
    static constexpr int32_t LIBRARY_TAB_X = 300, SYSTEM_TAB_X = 376, MAIN_TAB_X = 452, EDIT_TAB_X = 528;
    static constexpr int32_t METER_TAB_X = 584, TAB_Y = 4;
    static constexpr int METER_ENGINE_FIRST = 2;   // engines 2 and 3 run the loudness meters
    static constexpr int METER_ENGINES = 2;
    static constexpr int32_t CHANNELS = 80;
    static constexpr int32_t LABEL_FIRST = 1758, LABELS_READ = 32;
    static constexpr int32_t IN_BASE = 498, OUT_BASE = 653, GAUGE_1_BASE = 366, GAUGE_2_BASE = 432;
    static constexpr int32_t FADER_ASSIGN_FIRST = 524;   // input 524 + n: fader n's parameter
    static constexpr int32_t MASTER_FADER = 585;         // input
    static constexpr int32_t REMOTE_STATE = 10034;
    static constexpr int32_t SAMPLERATE_DOMAIN = 192;
    static constexpr int32_t MADI_CARD = 10105;
    static constexpr int32_t NEWER_SOFTWARE = 0x010100;
    static constexpr uint8_t GAUGE_GROUP = 6;
    static constexpr int32_t LOUDNESS_METER = KestrelEnginePage::LOUDNESS_METER;
    // The tables this program knows (status 24, control 54); the control table decides a conflict first.
    static constexpr Tables TABLES = {24, 54, true};

    explicit KestrelBall(int32_t slot, const char* name);
    ~KestrelBall() override;

    // The pages, the groups, and the task started over the ball's HvMsg services; the page that the
    // "StartPage" setting names is shown.
    bool Create(UiBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The system group takes the unit's I/O board once the reading is done, then the shared pass.
    void DistributeChangedParams() override;

    // DeviceBaseBall.
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void ChaseEvents(EventRKey* key, Timecode time) override { ChaseRecalls(key, time); }
    bool IsEventReady() override { return true; }
    int32_t GetErrorLevel() override;
    int32_t GetWarningLevel() override;
    // The selected engine's editor checks an address; else "Master Fader" is taken off while the
    // unit is remote controlled (10034 above 0). True when the address was cleared.
    bool CheckFaderParam(FaderAssignment& assignment) override;
    int32_t GetIoBypassParam() override { return KestrelParamGroupSysGlobal::IO_BYPASS; }

    // AvocetDevice: a fader without override takes GetDefaultFaderParam's address.
    void GetFaderParam(int fader, FaderAssignment& assignment) override;
    // Fader n's parameter: the selected editor's, else the one input 524 + n names (group 6 for
    // a loudness meter's, else 0); none for -1 or an id without a parameter.
    void GetDefaultFaderParam(int fader, ParamAddress& address);
    uint8_t GetLibraryButtonType2() override { return 1; }
    uint8_t GetLibraryButtonType3() override { return 2; }
    uint8_t GetLibraryButtonType4() override { return 3; }
    uint8_t GetLibraryButtonType5() override { return 4; }
    uint8_t GetLibraryButtonType6() override { return 5; }
    uint8_t GetLibraryButtonType7() override { return 6; }
    uint8_t GetLibraryButtonType8() override { return 3; }
    uint8_t GetLastPresetType() override { return 6; }
    // All 80 channels shown.
    void InitChannels() override;
    bool HasNewerSoftware() override { return HasMadiSoftware(); }

    // The unit's software (10004) is above 1.1.0: it knows the MADI card.
    bool HasMadiSoftware();
    // A MADI card is fitted (10105) and the software knows it.
    bool IsMadiAvailable();
    // The unit runs in the raised sample-rate domain (192).
    bool IsHighRate() override;

    // Puts algorithm `type`'s editor on meter engine 2 or 3 (0 the empty editor, 6 the loudness
    // meter; another type none); an editor of that type stays. Other engines: nothing.
    void SetEngineAlgorithm(int32_t engine, int32_t type) override;
    // Shows the library (1000), "Frame" (1001), "Main" (1002), "Edit" (1003), "M1" (1006) or "M2"
    // (1007), hiding the others; "M2" selects engine 3, the others engine 0. Nothing for the page
    // shown.
    void ShowPage(int32_t pageId);
    // The library (1000), "Frame" (1001), "Main" (1002), "Edit" (1003), "M1" (1006) or "M2" (1007).
    FlipPageBall* TabPageOf(int32_t pageId) override;

    // Whether meter engine 2 or 3's page may show its "Controlled by GPI" cover (the editor's
    // statistics and set-up pages say no).
    void SetGpiCoverAllowed(int32_t engine, bool allowed);
    DeviceEditPage& GetEditPage() { return m_editPage; }
    KestrelEnginePage& GetMeterPage(int engine) { return m_meterPages[static_cast<size_t>(MeterIndex(engine))]; }
    KestrelParamGroupSysGlobal& GetSystemGroup() { return m_system; }
    DeviceMainPage& GetMainPage() { return m_mainPage; }
    KestrelSystemPage& GetFramePage() { return m_systemPage; }
    KestrelLibraryPage& GetLibrary() { return m_library; }
    KestrelSystemPage::SetupPage& GetSetupPage() { return m_systemPage.GetSystemPage().Setup(); }
    KestrelSyncTask* GetKestrelTask() const;
    // Any thread: how often the remote lock refused a route write.
    uint32_t GetRoutingRestoreCount() const { return m_routingRestores.load(); }

    // `statusMeter(n)` reads status meter n (kind 0); the link is bypassed while system 191 is 1.
    using StatusMeter = std::function<int32_t(int)>;
    // 100 while the link is not running; else 0 while bypassed; else 100 when status meter 2, 3, 4
    // or 5 reads 3; else 0.
    static int32_t ErrorLevelOf(const LinkState& link, const StatusMeter& statusMeter);
    // 0 while the link is not running; else 100 before the unit is read, on a version conflict, a
    // failed reading or while bypassed, when status meter 38 or 37 reads 1 or 2..5 reads 2; else 0.
    static int32_t WarningLevelOf(const LinkState& link, const StatusMeter& statusMeter);

protected:
    AvocetParamGroupSysGlobal* SystemGroup() override { return nullptr; }
    void OnRemoteLockChanged() override;
    std::string StartupVersionMessage(bool& newerShown) override;
    bool KeepsUserFaders(uint8_t group) const override { return group == GAUGE_GROUP; }
    std::unique_ptr<AvocetUnitMonitor> MakeMonitor() override;
    // The update page's running step ends and the page lets go of the link before the task goes.
    void StopPageWork() override { GetSetupPage().Update().StopWork(); }

private:
    static int MeterIndex(int engine) { return (engine - METER_ENGINE_FIRST) & 1; }
    static int32_t StatusMeterOf(KestrelSyncTask* task, int meter);

    KestrelParamGroupSysGlobal m_system;
    KestrelParamGroupRouter m_router;
    std::array<std::unique_ptr<AvocetParamGroupEngGeneral>, METER_ENGINES> m_meterGroups;
    DeviceParamGroupIn m_in;
    DeviceParamGroupOut m_out;
    DeviceParamGroupCal m_cal;
    DeviceParamGroupDose m_dose;
    // M1 (engine 2, table flag 0) and M2 (engine 3, flag 1).
    std::array<KestrelParamGroupGauge, METER_ENGINES> m_gauges{
        KestrelParamGroupGauge(METER_ENGINE_FIRST, 0), KestrelParamGroupGauge(METER_ENGINE_FIRST + 1, 1)};
    std::array<KestrelEnginePage, METER_ENGINES> m_meterPages;
    KestrelLibraryPage m_library{this};
    KestrelSystemPage m_systemPage;
    DeviceMainPage m_mainPage;
    DeviceEditPage m_editPage;
    std::atomic<uint32_t> m_routingRestores{0};   // raised by the task's refusal, read by the routing page
};
