#pragma once
#include "device/avocet/AvocetUnitDevice.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AvocetGaugeLogPage;
class AvocetUnitMonitor;
class AvocetUnitRoutingPage;
class AvocetParamGroupSysGlobal;
class AvocetSyncTask;

// What the Heron and Plover device balls do alike on every tick and every answer: they spread the
// task's changes to the widgets, the change stamps, the counts and the editors, keep the system
// group's I/O rows on the board the unit reports, fit the unit's name into the title, and tell the
// operator about the unit's software and the start-up reading. The family gives its words and its
// pages. UI thread.
class AvocetUnitBall : public AvocetUnitDevice {
public:
    static constexpr int32_t LIBRARY_PAGE_ID = 1000;
    static constexpr int32_t SYSTEM_PAGE_ID = 1001;
    static constexpr int32_t FIRST_ENGINE_PAGE_ID = 1004;
    static constexpr int32_t BOARD = 2012;
    static constexpr int32_t SOFTWARE = 2004;
    static constexpr int32_t IO_BYPASS = 59;
    static constexpr int32_t ALERT_POWER = 26;
    static constexpr int32_t REBOOT = 2002;
    static constexpr uint32_t REBOOT_WAIT_MS = 8000;
    static constexpr int32_t ROUTING_FIRST = 115, ROUTING_LAST = 191;
    static constexpr int32_t LABEL_TEXT_FIRST = 611, LABEL_TEXT_LAST = 811;
    static constexpr int32_t FIRST_FADER_FIELD_ID = 101;
    static constexpr int32_t FADER_PAGE_BACK_ID = 1008, FADER_PAGE_ON_ID = 1009;

    // The units' recall-event kinds for a family that words them by their role (column 1 of an
    // event): kind 0 the system's, kind 1 an engine's.
    static constexpr const char* SYSTEM_ENGINE_EVENT_KINDS[] = {"System", "Engine"};
    // The editor groups whose engine keeps a loudness log: the units' loudness meters.
    static constexpr uint8_t LOG_GROUPS[] = {2, 5};

    // A general block of a family whose task marks it at ids relative to the block's first id
    // (the block's (preset type, group) map; an id below `first` is relative). A block with
    // stamps moves its preset type's stamp for relative ids 0..23 and the faders for 24..31;
    // every block's changed ids reach their parameters' links at first + relative id.
    struct GeneralBlock {
        uint8_t type;
        uint8_t group;
        int32_t first;
        bool stamps;
    };

    // The family's words: its name in texts, the software version above which the unit counts as
    // newer, and where its ids differ from the four-engine units' (system ids, the first ids of
    // the scene and routing main groups, the routing and label texts, the engines' blocks).
    struct Words {
        const char* family;
        int32_t newerSoftware;
        int32_t software = SOFTWARE;
        int32_t reboot = REBOOT;
        int32_t remoteLock = 2046;
        int32_t sceneFirst = 78;
        int32_t routingFirst = ROUTING_FIRST, routingLast = ROUTING_LAST;
        int32_t labelFirst = LABEL_TEXT_FIRST, labelLast = LABEL_TEXT_LAST;
        std::span<const int32_t> engineBases = {};   // empty: the four-engine units' blocks
        int32_t engineAlgorithm = -1;   // what a changed engine selector puts on; -1 the selector's value
        int32_t lastEventKind = 6;
        // Column 1 of a recall event by kind, "<Invalid>" past them; empty: the preset-type names
        // up to lastEventKind.
        std::span<const char* const> eventKinds = {};
        // The general blocks the task marks at relative ids; empty: the scene's, routing's and
        // engines' blocks marked at their own ids.
        std::span<const GeneralBlock> generalBlocks = {};
        std::span<const uint8_t> logGroups = LOG_GROUPS;
        // The routing ids a change of which moves the routing count (from here to routingLast);
        // below it lie the routing block's general words. -1: the whole routing range.
        int32_t routingCountFirst = -1;
        // Of the scene and routing blocks, the words after the 24 stamp words that refresh the faders
        // (of the routing block, those before routingCountFirst).
        int32_t blockFaderIds = 3;
    };

    AvocetUnitBall(int32_t deviceType, int32_t slot, const char* name, SnmpViewMaker makeView, const Words& words);
    ~AvocetUnitBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void DistributeChangedParams() override;
    std::string GetEventFieldText(const RecallEvent& event, int column) override;
    void SetUserFaderParam(AlgoBall* editor, int fader, int32_t id) override;
    bool HasNewerSoftware() override;
    int32_t GetIoBypassParam() override { return IO_BYPASS; }
    // A meter engine on a PC, while its editor is a loudness meter and the unit can be reached.
    bool HasLoudnessLog(int engine) override;
    // The family's strip in the parent (the old one goes first); null takes it away.
    void CreateMonitor(UiBall* parent) override;
    AvocetUnitMonitor* GetMonitor() const { return m_monitor.get(); }
    bool StartLoudnessLogDump(int engine) override;
    bool ContinueLoudnessLogDump(int engine, bool& done) override;

    // The dialog pass of every tick and of a show.
    void CheckDialogMode();
    // For a family whose pages answer TabPageOf: shows the library (1000), the system page (1001) or
    // an engine's page (1004..), hiding the others; an engine's page selects its engine. Nothing
    // for the page shown or a page the family lacks.
    void ShowTabPage(int32_t pageId);
    bool IsPageShown(int32_t pageId);
    // Sets the unit's reboot word and shows the wait.
    void Reboot();

    // The link's state the families' error and warning levels read, taken from the task alone
    // (the task's thread asks for the levels too). `bypassed`: the family's bypass word is 1.
    struct LinkState {
        bool running = false;
        bool synchronized = false;
        bool conflict = false;
        int32_t retrievalError = 0;
        bool bypassed = false;
    };
    // A null task is a link that is not running; a bypass id of 0 is never bypassed.
    static LinkState LinkStateOf(AvocetSyncTask* task, int32_t bypassId = 0);

    uint32_t GetRoutingCount() const { return m_routingCount; }
    // After a routing change the remote lock refused: the routing page there is now puts its route
    // faders back (the task keeps no page, which a rebuild deletes).
    void RestoreRouteFaders();
    // The family's routing page; null until it is made.
    virtual AvocetUnitRoutingPage* GetRoutingPage() { return nullptr; }
    // The system group's I/O rows are the AES board's.
    bool IsAesBoard();
    int GetUnitEngineCount() const;
    // The first id of engine `engine`'s block.
    int32_t EngineBase(int engine) const;
    uint32_t GetLabelCount() const { return m_labelCount; }

    static std::string FailedStageMessage(const std::string& deviceName, int32_t stage);
    // The software-version message of a synchronisation; empty for none. The tables this program
    // knows are status version 3 and control version 4. `newerShown` tells whether the newer-software
    // message was shown since binding, and becomes true with it.
    static constexpr int32_t LAYOUT_STATUS = 3, LAYOUT_CONTROL = 4;
    // The table versions a family's program knows, and which of the unit's two words decides a
    // conflict first: with `controlFirst` a newer control table asks for this program's update and
    // an older one for the unit's, and the status table decides only when the control tables agree;
    // without it, an older table of either kind asks for the unit's update.
    struct Tables {
        int32_t status;
        int32_t control;
        bool controlFirst;
    };
    static std::string VersionMessage(const char* family, bool conflict, bool olderTables, int32_t statusVersion,
                                      int32_t controlVersion, bool& newerShown,
                                      const Tables& tables = {LAYOUT_STATUS, LAYOUT_CONTROL, false});

protected:
    // Where the pages go: from below the status bar down to the fader row.
    UiRect PageArea() const { return UiRect(0, STATUS_BAR_HEIGHT + 2, Width(), Height() - FADER_ROW_HEIGHT - 2); }
    // The status bar and, along the bottom FADER_ROW_HEIGHT pixels, the six fader cells with their
    // fader fields (ids 101..106). The family makes its pages in PageArea() after it, then the
    // fader-group selector (CreateFaderSelector), which lies over their left column.
    bool CreateFrame(int32_t titleWidth = TITLE_WIDTH);
    // The system group whose I/O rows follow the unit's board; null for a unit without boards.
    virtual AvocetParamGroupSysGlobal* SystemGroup() = 0;
    // Puts algorithm `type`'s editor on engine `engine`.
    virtual void SetEngineAlgorithm(int32_t engine, int32_t type) = 0;
    // The unit's remote lock (2046) moved: the pages re-evaluate their covers.
    virtual void OnRemoteLockChanged() = 0;
    // The software-version message of a synchronisation; empty for none. `newerShown` tells
    // whether the newer-software message was shown since binding, and becomes true with it.
    virtual std::string StartupVersionMessage(bool& newerShown) = 0;
    // Whether an editor of algorithm group `group` keeps user fader assignments in the unit.
    virtual bool KeepsUserFaders(uint8_t group) const = 0;
    // The family's strip, not yet placed.
    virtual std::unique_ptr<AvocetUnitMonitor> MakeMonitor() = 0;
    // The group whose widgets hear of a marked change of (type, group); a family whose look-up
    // warns of a pair without a group answers quietly here. Base: GetParamGroup.
    virtual ParamGroupBase* ChangedGroup(uint8_t type, uint8_t group) { return GetParamGroup(type, group); }
    // Executes the latest system and engine recalls of this slot up to `time`.
    void ChaseRecalls(EventRKey* key, Timecode time);
    // The family's page under tab id `pageId`; null for none (base: the family's tabs are its own).
    // With pages here, a press of a page's tab shows it, the fader-group selector enabled on the
    // engine pages only.
    virtual FlipPageBall* TabPageOf(int32_t pageId) { (void)pageId; return nullptr; }
    // After engine `engine`'s editor changed: the faders follow it when the engine is selected.
    void FollowEditor(int32_t engine);
    // The warning level of a unit whose clock master word is `clockMaster`: 0 while the link is not
    // running; 100 before the unit is read, while it is blocked or its I/O bypass is set, as clock
    // master on the AES board, for a power alarm set to warn, for a sync, alert or signal warning
    // (status 3, 4, 5 at 2) or a status 6 of 1; else 0.
    int32_t UnitWarningLevel(int32_t clockMaster);
    // The tab page that the "StartPage" setting names: engine n's page for 1..`engines`, else the
    // system page.
    static int32_t StartTabPage(int engines);
    // The channel table for the unit's board: 16 channels on the AES board (2012 = 1) with newer
    // software, else 8.
    void InitBoardChannels();
    // The status reporter's device status is below a warning.
    bool IsStatusBelowWarning();
    // Called first by the family's destructor: the strip reads the family's groups.
    void DestroyMonitor();
    // Software messages wait to be shown, one after another.
    bool HasPendingMessages() const { return !m_pendingMessages.empty(); }
    // The newer-software message may show again (a new binding).
    void ForgetNewerShown() { m_newerShown = false; }

private:
    // The family's general block of a (preset type, group) map; null for none.
    const GeneralBlock* GeneralBlockOf(uint8_t type, uint8_t group) const;
    // The loudness-log page of engine `engine` while HasLoudnessLog; else null.
    AvocetGaugeLogPage* LoudnessLogOf(int engine);
    // Once per synchronisation: the software-version message, then the failed-stage message.
    void ShowStartupMessages();
    void ShowNextMessage();

    const Words& m_words;
    std::vector<ParamAddress> m_changes;   // DistributeChangedParams' list, kept for its capacity
    uint32_t m_routingCount = 0;
    uint32_t m_labelCount = 0;
    uint32_t m_nameStamp = UINT32_MAX;   // the services stamp the title was last written at
    uint32_t m_messagesReading = 0;    // the reading whose software messages were shown (its count)
    bool m_newerShown = false;         // the newer-software message was shown since binding
    std::vector<std::string> m_pendingMessages;   // shown one after another, each closed with OK
    std::unique_ptr<AvocetUnitMonitor> m_monitor;
};
