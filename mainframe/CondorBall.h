#pragma once
#include "device/DeviceBaseBall.h"
#include "device/widgets/ClockDisplay.h"
#include "device/widgets/ParamButton.h"
#include "mainframe/CondorMonitor.h"
#include "mainframe/EnginePage.h"
#include "mainframe/FaderSelector.h"
#include "mainframe/FrameAlgoTable.h"
#include "mainframe/FrameChannelNames.h"
#include "mainframe/FrameEngineEditors.h"
#include "mainframe/FrameLibrarySelection.h"
#include "mainframe/FrameMessageDialog.h"
#include "mainframe/LibraryPage.h"
#include "mainframe/FramePage.h"
#include "mainframe/ParamGroupRoutingGrid.h"
#include "mainframe/ParamGroupSceneGeneral.h"
#include "mainframe/ParamGroupSysCard.h"
#include "mainframe/ParamGroupSysGeneral.h"
#include "mainframe/ParamGroupSysGlobal.h"
#include "mainframe/ParamGroupSysMIDI.h"
#include "mainframe/SystemPage.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class LibraryBankPage;
class SnmpView_Mainframe;
class SyncTask;
struct FamilyRecord;

// The device ball of one Condor frame, every edition (2 to 4 engines): the frame's synchronisation
// task, its system, scene, routing and per-engine groups, one algorithm editor per engine, the
// caption, the page row and the change counters the pages poll. UI thread only; the task's thread
// reaches it only through the SyncOwner operations of the base, which read the groups built here
// before the task starts and never changed after.
class CondorBall : public DeviceBaseBall {
public:
    static constexpr int MODULES = 7;   // 0 scene, 1..4 engines, 5 routing, 6 system
    static constexpr uint8_t SCENE = 0;
    static constexpr uint8_t ROUTING = 5;
    static constexpr uint8_t SYSTEM = 6;
    static constexpr uint8_t LABELS_GROUP = 21;   // the one changed record of the channel labels
    static constexpr int32_t BYPASS_ID = 32;      // + engine, in the scene general group
    static constexpr int32_t FADER_DEFAULT_ID = 34;   // + fader, in an engine's general group
    static constexpr int32_t ID_LIBRARY = 1000;
    static constexpr int32_t ID_FRAME = 1001;
    static constexpr int32_t ID_ENGINE_0 = 1002;
    static constexpr int32_t ID_FADER_PAGE_DOWN = 1006;
    static constexpr int32_t ID_FADER_PAGE_UP = 1007;
    static constexpr int32_t ID_FIRST_FADER = 101;
    static constexpr int32_t CAPTION_HEIGHT = 60;
    static constexpr int32_t PAGE_TOP = 62;
    // Meter kinds where the frame reports its warning (14) and error (15) levels, 0..2000.
    static constexpr int WARNING_KIND = 14;
    static constexpr int ERROR_KIND = 15;
    static constexpr int32_t LEVEL_SCALE = 2000;

    // Type name, model text and engine count of an edition; device types without a row are the
    // Condor Ebony's.
    struct Edition {
        const char* typeName;
        const char* modelText;
        int32_t engines;
    };
    static Edition EditionOf(int32_t deviceType);

    CondorBall(int32_t deviceType, int32_t slot, const char* name);
    ~CondorBall() override;

    // Starts the task, lays the ball out under `parent` (hidden) and builds every engine's editor.
    bool Create(UiBall* parent);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    const char* GetAlgorithmName(int32_t algorithm) override;
    uint32_t GetEngineChangeStamp(uint8_t module) override;
    int32_t GetErrorLevel() override;
    int32_t GetWarningLevel() override;
    void DistributeChangedParams() override;
    void RegisterAlgoBall(AlgoBall* editor) override;
    void SetAlgoBallShown(AlgoBall* editor, bool shown) override;
    void GetAlgoFaderParam(AlgoBall* editor, int fader, ParamAddress& address) override;
    void RedrawFaderSelector() override;
    void GetFaderParam(int fader, FaderAssignment& assignment) override;
    bool CheckFaderParam(FaderAssignment& assignment) override;
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    void CreateMonitor(UiBall* parent) override;
    // The loudness-log hooks of the automatic retrieval (its thread, slot lock held).
    bool HasLoudnessLog(int engine) override;
    bool StartLoudnessLogDump(int engine) override;
    bool ContinueLoudnessLogDump(int engine, bool& done) override;
    // The first software version (major * 256 + minor) with engine logs: Condor editions 5.51,
    // Kite and Merlin 3.50; false for other device types.
    static bool OffersLoudnessLog(int32_t deviceType, int32_t version);

    // The I/O channels 0..31 (16 + n: output n), rebuilt when the I/O counter moved.
    bool IsChannelPresent(int channel);
    const std::string& GetChannelName(int channel);
    const std::string& GetChannelLabel(int channel);
    void EnableFaderSelector(bool on);
    // Names the I/O channels from the cards again now (a card view changed a channel group).
    void BuildChannelNames();
    void StopPageWork() override;

    // Recall events addressed to the frame (FrameRecallEvents); the automation task's thread may
    // execute and chase.
    std::string GetEventFieldText(const RecallEvent& event, int column) override;
    int32_t StepEventKind(int32_t kind, int32_t step) override;
    int32_t StepEventBank(int32_t kind, int32_t number, int32_t step) override;
    int32_t StepEventNumber(int32_t kind, int32_t number, int32_t step) override;
    void ExecuteEvent(const RecallEvent& event) override;
    void ChaseEvents(EventRKey* key, Timecode time) override;
    // The message dialog: "Recalling scene..." until the scene block arrives (the library pages).
    void ShowRecallingScene();
    FrameMessageDialog& GetMessageDialog() { return m_messages; }
    // The library pages' last selection.
    FrameLibrarySelection& GetLibrarySelection() { return m_librarySelection; }

    // Replaces the engine's editor with the one of algorithm `number`; nothing past the engine count.
    void CreateAlgoBall(int16_t engine, int16_t number);
    void SetSelectedEngine(int32_t engine);
    void UpdateCaption();

    int32_t GetEngineCount() const { return m_engineCount; }
    int32_t GetSelectedEngine() const { return m_selectedEngine; }
    AlgoBall* GetEditor(int32_t engine) const { return m_editors.GetEditor(engine); }
    uint32_t GetIoStamp() const { return m_ioCounter; }
    uint32_t GetRoutingStamp() const { return m_routingCounter; }
    int32_t GetLeftColumnHeight() const { return m_leftColumnHeight; }
    // The frame's task while the ball has one (null after Shutdown); the ball starts no other kind.
    SyncTask* GetFrameTask() const;
    ParamGroupRoutingGrid& GetRoutingGroup() { return m_routing; }
    // The page row: the library page, the frame page and engine page e.
    LibraryPage& GetLibraryPage() { return m_libraryPage; }
    LibraryBankPage* GetBankPage() { return m_libraryPage.GetBankPage(); }
    FramePage& GetFramePage() { return m_framePage; }
    EnginePage* GetEnginePage(int32_t engine);
    FaderSelector& GetFaderSelector() { return m_faderSelector; }
    CondorMonitor* GetMonitor() const { return m_monitor.get(); }
    SystemPage& GetSystemPage() { return m_framePage.GetSystemPage(); }
    ParamButton* GetBypassButton(int32_t engine);
    const StaticBall& GetCaptionText() const { return m_captionText; }
    const ClockDisplay& GetClock() const { return m_clock; }

protected:
    void StoreTransferResult(int32_t progress, uint8_t result) override;

private:
    bool CreatePages();
    void ActivatePage(int32_t id);
    void NotifyGroup(const ParamAddress& address);
    void UpdateClockShown();
    void DeleteMonitor();

    int32_t m_engineCount;
    PanelBall m_caption;
    StaticBall m_captionText;
    ClockDisplay m_clock;
    LibraryPage m_libraryPage;
    FramePage m_framePage;
    std::array<EnginePage, FrameEngineEditors::MAX_ENGINES> m_enginePages;
    FaderSelector m_faderSelector;
    std::unique_ptr<CondorMonitor> m_monitor;

    ParamGroupSysGeneral m_sysGeneral;
    ParamGroupSysMIDI m_sysMidi;
    std::array<std::optional<ParamGroupSysCard>, ParamGroupSysCard::SLOTS> m_cards;
    ParamGroupSysGlobal m_sysGlobal;
    ParamGroupSceneGeneral m_scene;
    ParamGroupRoutingGrid m_routing;

    std::array<FrameAlgoTable::EngineGroups, FrameEngineEditors::MAX_ENGINES> m_engineGroups;
    int32_t m_selectedEngine = 0;
    FrameEngineEditors m_editors;
    int32_t m_leftColumnHeight = 0;

    std::array<uint32_t, MODULES> m_moduleCounters{};
    uint32_t m_ioCounter = 0;
    uint32_t m_routingCounter = 0;
    uint32_t m_nameStamp = 0;
    FrameChannelNames m_channels;
    uint32_t m_channelStamp = 0;
    bool m_channelsBuilt = false;
    std::vector<ParamAddress> m_walk;   // DistributeChangedParams' buffer, kept for its capacity
    FrameLibrarySelection m_librarySelection;
    FrameMessageDialog m_messages{*this};
    SnmpView_Mainframe* m_snmp = nullptr;   // the base owns it; the task hands it engine reports
};

// The frame editions' factory (device types 2..8, 11, 12).
DeviceBaseBall* CreateCondorBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name,
                                 int32_t type);
