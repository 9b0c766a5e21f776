#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"
#include "device/avocet/AvocetReportSink.h"
#include "device/avocet/AvocetSyncTask.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

// What the unit families of the Avocet link share beneath their own tables and rules: the start-up
// reading, stage by stage from the family's rows, with its retries and failed-stage code, the
// periodic step, the id conversion, the meter store with its ballistics, storing read values, the
// read and bank-information requests, the bank and preset-header directories with their stages,
// writes of parameters, blocks and texts, the GPI lock and the preset and bank commands. A family
// gives its tables, its stages and the targets of its control modules in a Config, and keeps its
// store, its version rules and its meter messages.
//
// The status words live in the system group (PRESET_SYSTEM, SYSTEM_GROUP) of the mirror, which the
// constructor declares. Threads: as AvocetSyncTask.
class AvocetUnitTask : public AvocetSyncTask {
public:
    static constexpr uint8_t PRESET_SYSTEM = 0;
    static constexpr uint8_t SYSTEM_GROUP = 1;
    static constexpr uint8_t PRESET_SCENE = 1;
    static constexpr uint8_t PRESET_ROUTING = 2;
    static constexpr uint32_t STAGE_RETRY_MS = 10000;
    static constexpr uint32_t BALLISTICS_MS = 20;
    static constexpr uint32_t METER_ARRIVAL_MS = 200;
    static constexpr int STAGE_TRIES = 3;
    static constexpr int BANKS = 32;

    // What a stage of the start-up reading does.
    enum StageKind : uint8_t {
        STAGE_UNNUMBERED,     // a number no stage has: the reading passes over it
        STAGE_VERSION,        // the family resets its store; the version words are read
        STAGE_VERSION_CHECK,  // a conflict ends the reading, else the next stage at once
        STAGE_MODULE_READS,   // reads of whole modules
        STAGE_BANK_INFO,      // the bank information of the next directory type
        STAGE_PRESET_HEADERS, // the preset headers of the next directory type
        STAGE_START_METERS,   // the meter logon; the reading is done
        STAGE_DONE,           // the last row: the reading is done
    };
    // The reply's last id the end module need not reach, and the unit's own end of the module.
    static constexpr int32_t ANY_LAST = -1;
    static constexpr int32_t UNIT_MODULE_END = -2;
    // One stage, a row of the family's table indexed by the stage's number.
    struct Stage {
        const char* name;                  // as the stage lines write it
        StageKind kind = STAGE_UNNUMBERED;
        AvocetIdConverter::Space space = AvocetIdConverter::CONTROL;   // of its reads and of the reply ending it
        uint32_t modules = 0;              // the modules it reads, bit n module n, in ascending order
        int endModule = -1;                // the module whose read reply ends it ...
        int32_t endLast = ANY_LAST;        // ... with this last (program) id, or the unit's module end;
                                           // a version stage ends with the reply of its version word alone
        int32_t controlWords = 0;          // a version stage: the control words it reads from the first
        int meterIndex = 0;                // a meter stage: the unit-status meter it sets to 0
    };
    // The modules of a stage's reads as its `modules` word.
    static constexpr uint32_t Modules(std::initializer_list<int> modules)
    {
        uint32_t set = 0;
        for (int m : modules)
            set |= 1u << m;
        return set;
    }
    // The (preset type, group) a control module's read reply files into. GROUP_BY_WORD: the store's
    // word (wordGroup, wordId) of the type names the group (an engine's algorithm); type NO_TARGET:
    // the reply is not taken.
    static constexpr uint8_t GROUP_BY_WORD = 255;
    static constexpr uint8_t NO_TARGET = 255;
    struct ControlTarget {
        uint8_t type;
        uint8_t group = 0;
        uint8_t wordGroup = 0;
        int32_t wordId = 0;
    };

    struct Config {
        const char* family;                        // the class name the log lines carry
        const AvocetIdConverter::Tables* ids;
        const AvocetMeterStore::Layout* meters;
        int32_t systemWords;                       // the system group's ids 0..systemWords-1
        // The stages by number, the last a STAGE_DONE row; a bank refresh starts the reading again
        // at the first bank-information stage.
        std::span<const Stage> stages;
        std::span<const ControlTarget> controlTargets;   // by the program's control module
        // The status modules whose read replies are stored as values (StoreReadValues), and those
        // stored as blocks (SetHvMsgParamBlock); a reply of another module is logged.
        uint32_t statusValueModules;
        uint32_t statusBlockModules;
        bool readsMoveFaders;      // a control read reply that changed a value moves its faders
        std::span<const int32_t> alwaysStored;     // ids StoreReadValues passes on even when unchanged
        const char* spaced;                        // the class name as the stage and block lines write it
        // Program preset types 1..N as the unit's preset types, and the engine selector of each.
        std::span<const int32_t> unitTypes;
        std::span<const int32_t> engineSelectors;
        int32_t directoryTypes;    // unit preset types 0..N-1 have banks, read from the first bank stage
                                   // on, their preset headers in the N stages after
        bool headerStepsByBanks;   // the header stages step over the type's banks, not the two areas
        int32_t blockValuesMax;    // the most values one write may carry
        std::span<const AvocetIdModule> blockRanges;   // status ranges whose read replies are blocks
        int32_t remoteLockId;      // the system word of the GPI lock
        // The unit type each directory stage reads, bank stages first (empty: types 0..N-1 in order).
        std::span<const int32_t> directoryStageTypes;
        int32_t firstPresetType;   // the program preset type of unitTypes[0]; an entry -1: no unit type
        int32_t lockedFirst;       // the program preset types the GPI lock covers
        int32_t lockedLast;
        // The program's first status id of each loudness-meter module whose radar history is read.
        std::span<const int32_t> historyModules;
        int historyLines;          // which radar-history reads log, and what (HistoryLines)
    };
    enum HistoryLines : int {
        HISTORY_LINES_POSITION = 0,     // every read, by its position; the wrap counts as a split
        HISTORY_LINES_UNIT_ID = 1,      // every read, by the unit id; a split only at HISTORY_READ_MAX
        HISTORY_LINES_SPLIT_ONLY = 2,   // only a read cut at HISTORY_READ_MAX, by the unit id
    };

    AvocetUnitTask(DeviceBaseBall* ball, const Config& config);
    ~AvocetUnitTask() override;

    // The periodic step: a pending resync restarts the reading at stage 0, a bank refresh at the
    // first bank-information stage; the rings are drained; an unanswered stage is issued again
    // after STAGE_RETRY_MS; once the reading is done the ballistics run every BALLISTICS_MS.
    void Process() override;
    // Lets the levels fall in real time while the link is down; a link never read has none.
    void OfflinePass() override;
    bool IsRequestDone() override;
    bool IsSynchronized() override;
    // Mutex held: issues the current stage as its row says: counted and logged by its name, nothing
    // once the reading is done or after the stage's last try. The version stage starts afresh on
    // every issue, so it repeats and never fails.
    void RequestStage() override;
    // Mutex held: a control reply goes to its module's target, a status reply to the system group
    // as its module says; a reply the store took that ends the current stage moves the reading on.
    // A version stage ends with its version word: the family checks the versions first.
    void ParseHvMsgCmdRspRead(std::span<const uint32_t> message) override;
    // The stage's name by its number in the family's rows; empty for none.
    const char* StageName(int32_t stage) const { return NameOf(m_config.stages, stage); }
    static const char* NameOf(std::span<const Stage> stages, int32_t stage);
    int GetPresetsPerBank() override { return BANKS; }
    // A meter value arriving now: kinds 0..6 the status modules; a kind-0 value also reads the
    // device ball's warning and error levels into kinds 11 and 12 (2000 or 0). Kind 8 (index
    // below PEAKS): 16-bit peaks that only rise, each rise also raising kinds 12 and 13.
    void SetMeterValue(int kind, int index, int32_t value) override;
    // Locked: the kind-8 peaks and the maxima of kinds 13 and 14 back to 0.
    void ResetMeterHolds() override;
    static constexpr int PEAKS = 32;
    static constexpr int PEAK_COUNTS = 16;   // the peaks below this index have change counts
    static constexpr int FIRST_LEVEL_KIND = 11;
    static constexpr int LEVEL_KINDS = 4;    // 11 warning, 12 error, 13 and 14 maxima
    static constexpr int32_t LEVEL_SET = 2000;
    uint32_t GetMeterChangeCount(int kind, int index) override;
    int32_t GetMeterValue(int kind, int index) override;
    // Locked: the hold time of a kind-8 peak (index below PEAKS), or of the level word 12 or 13
    // at the last rise a peak gave it: that pass's time plus METER_ARRIVAL_MS; 0 before any rise
    // and for other meters.
    uint32_t GetMeterHoldTime(int kind, int index);
    // Reply 30 (engine, value, 72 report words) and 31 (engine, value, words 4..8) to the report
    // sink; a reply shorter than its record or with a length word unlike its size is logged and dropped.
    void ParseHvMsgCmdProgramReport(std::span<const uint32_t> message) override;
    void ParseHvMsgCmdShortTermOver(std::span<const uint32_t> message) override;
    // Locked: an engine's loudness program report (30) and short-term-over record (31); false while blocked.
    bool SendCmdS(int engine, int32_t value) override;
    bool SendCmdT(int engine, int32_t value) override;
    // Locked: where the reports go; the device ball when it implements the sink, else none.
    void SetReportSink(AvocetReportSink* sink);
    // Locked: moves the control and meter services (the task's and the device ball's HvMsg
    // records) to a new address (host order); the link uses it when it next connects.
    void SetNewIpAddr(uint32_t address);

    // Mutex held: stores the reply's values from its fourth word for ids first..last through
    // SetParamValue (unchanged values skipped unless forced or always stored). True when any did.
    bool StoreReadValues(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId,
                         std::span<const uint32_t> message, bool force);

    bool SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    // The text is cut to 63 characters, stored four characters to an id and sent as one write.
    void SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text) override;
    // While the GPI lock is on, a change of the locked preset types is refused and the faders go back.
    void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask) override;
    void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message) override;
    void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message) override;
    void UIPresetCommand(int type, int id, int number, int command) override;
    void UIBankCommand(int bank, int type, int number, int command, const char* name) override;
    // The unit's preset type whose list holds a library preset type's banks; -1 for none.
    int DirectoryTypeOf(int type) override;
    static constexpr int PARAM_STRING_BYTES = 64;

    // Locked: what restores the routing page's controls when the GPI lock refused a routing change,
    // in place of the default below; called with the mutex held, on the thread that asked.
    void SetLockedRoutingRestore(std::function<void()> restore);
    // Locked: stores each value of first..last, sends them as one write and updates the faders of the range.
    void ChangeParamBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const int32_t* values);
    // Locked: radar history of loudness meter `meter` (0 or 1 of the Config's historyModules) from
    // position `first` for `count` positions. A range past position 359 goes as two reads, the tail
    // and then from 0; each read goes out from the task's pass, HISTORY_GAP_MS after the one before,
    // so the caller never waits. False while the reading is not done or blocked.
    bool RequestRadarHistory(int meter, int32_t first, int32_t count);
    static constexpr int32_t HISTORY_POSITIONS = 360;
    static constexpr int32_t HISTORY_READ_MAX = 396;
    static constexpr uint32_t HISTORY_GAP_MS = 10;
    static constexpr int32_t HISTORY_WORD = 46;   // of a loudness-meter module

    // Mutex held: one write of consecutive parameters first..last.
    void SendParamDataBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const int32_t* values);
    // Mutex held: status words of a read reply (from its fourth word) into one of the block ranges,
    // counted, not marked; anything else is logged. False when not stored.
    bool SetHvMsgParamBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t count, std::span<const uint32_t> message);

    // Any thread. A failed stage (GetRetrievalError) or a version conflict blocks every store,
    // read and write until the next reading starts.
    bool IsBlocked() const { return IsVersionConflict() || GetRetrievalError() != 0; }
    // Any thread. Nothing of the unit's state is known: blocked, or in the upload mode.
    bool BlocksAllTraffic() const { return IsBlocked() || GetComState() == COMSTATE_UPLOAD; }
    // Any thread. The unit's parameter tables are older than this program's, which still serves them.
    virtual bool HasOlderTables() const { return false; }
    int32_t GetStage() { Mutex::Key key(GetMutex()); return m_requestStage; }
    const AvocetIdConverter& Converter() const { return m_ids; }   // mutex held

protected:
    // Mutex held: counts one issue of the current stage and answers the tries before it; -1 when
    // the stage had its last try: the failed-stage code is set and the reading is done.
    int32_t CountStageIssue();
    // Mutex held: the next numbered stage after the current one, issued at once.
    void NextStage();
    // Mutex held: a new reading starts (its version stage is issued): the store back to its start.
    virtual void ResetStore() = 0;
    // Mutex held: the version words are in; the family sets the version flags.
    virtual void CheckVersion() = 0;
    // Mutex held: the line of a status read reply of a module the store does not take.
    virtual void LogUnhandledStatus(int32_t first, int32_t last, std::span<const uint32_t> message);
    // Mutex held: the group a reply to type `type` files into when its target's word holds `word`.
    virtual uint8_t GroupNamedBy(uint8_t type, int32_t word);
    // Mutex held: the unit's ids of a read reply and the program's range, module and space they
    // make; false, logged, for a reply shorter than its header or its length word, off both
    // spaces, past its layout or across modules.
    bool ReadReplyRange(std::span<const uint32_t> message, int32_t& first, int32_t& last, int& module,
                        AvocetIdConverter::Space& space);
    // Mutex held: the unit's first status id of a meter message and the program's range and module
    // it makes; false, logged, for another command, a message shorter than its header or its length
    // word, off the status space or across modules. Any meter message moves the meter deadline.
    bool MeterMessageRange(std::span<const uint32_t> message, int32_t& hostFirst, int32_t& first, int32_t& last, int& module);
    // Mutex held: the header request of the current header stage's step; a step without presets
    // moves on to the next (NextHeaderStep), and a stage without steps left to the next stage.
    void IssuePresetHeaders();
    // Mutex held: the header stage's next step, issued through RequestStage like every step (so it
    // is counted, logged and timed for the retry); after the last step the next stage.
    void NextHeaderStep();
    // Mutex held: the bank and header stages pass without asking (an old unit has no directory).
    virtual bool SkipsDirectory() { return false; }
    // The unit preset type the current stage reads the banks or the headers of, or -1.
    int32_t BankStageType() const;
    int32_t HeaderStageType() const;
    // Mutex held: the parameter group of (type, group) names the ids that follow the id; each is
    // marked and its faders updated.
    void MarkDependants(uint8_t type, uint8_t group, int32_t id);
    // Mutex held: the GPI lock refused a routing change; the family's restore when it gave one,
    // else the faders, and the device ball's routing page puts its route faders back on its next
    // tick (the task holds no page and may run on its own thread).
    virtual void RestoreLockedRouting(uint8_t type, uint8_t group, int32_t id);
    const char* Family() const { return m_config.family; }
    // The unit's preset type of program preset type `type`; -1 for a type the unit has not.
    int UnitPresetType(int type) const
    {
        const int64_t at = static_cast<int64_t>(type) - m_config.firstPresetType;
        return at >= 0 && at < static_cast<int64_t>(m_config.unitTypes.size()) ? m_config.unitTypes[static_cast<size_t>(at)] : -1;
    }
    // The engine selector the unit's preset commands carry for program preset type `type`.
    int EngineSelector(int type) const
    {
        const int64_t at = static_cast<int64_t>(type) - m_config.firstPresetType;
        return at >= 0 && at < static_cast<int64_t>(m_config.engineSelectors.size())
                   ? m_config.engineSelectors[static_cast<size_t>(at)] : 0;
    }
    // Mutex held: a read of `count` unit ids from `firstHostId` of a space; false while blocked.
    bool RequestRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count);
    // As RequestRead for one of a start-up stage's reads, which leave PACE_MS apart (SendHvMsgPaced).
    bool RequestStageRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count);
    // Mutex held: a stage's read of a whole module of the unit's layout.
    bool ReadModule(AvocetIdConverter::Space space, int module);
    // Mutex held: asks for the bank information of a step of a bank-information stage (steps
    // 0..31 the factory banks, 32..63 the user banks).
    void RequestPresetBankInfo(int32_t type, int32_t step);
    // Mutex held: empties the directory's bank and preset lists.
    void ClearBankInfos() { ClearDirectory(); }
    // Mutex held: one word of (type, group) stored as it comes, not marked; an id outside the group is ignored.
    void StoreWord(uint8_t type, uint8_t group, int32_t id, int32_t value);
    // Mutex held: "%d.%d.%d.%d" of the system word `id` holding an address, most significant octet first.
    void FormatAddressWord(int32_t id, char* buffer, int size);
    // Mutex held: the unit's status or system word `id` as stored.
    int32_t SystemValue(int32_t id) { return GetMirror().Get(PRESET_SYSTEM, SYSTEM_GROUP, id); }
    // Mutex held: the peaks, the level words and their counts back to 0, as a new reading starts.
    void ResetPeaks();
    // Locked: the control service's address, else that of the system word `systemId` (most
    // significant byte first), for a family whose unit keeps its address as a parameter.
    bool AddressText(int32_t systemId, char* buffer, int size);
    // The warning (0) and error (1) indicators of a family that keeps them beside its store.
    // Mutex held: an indicator moves to `value`, counted; true when it changed.
    bool SetIndicator(int which, int32_t value);
    // Mutex held: both follow the device ball's warning and error levels (LEVEL_SET or 0).
    bool ReadIndicators();
    // Mutex held: both back to 0, their counts too.
    void ResetIndicators();
    int32_t Indicator(int which) const { return which == 0 || which == 1 ? m_indicators[which].load() : 0; }
    uint32_t IndicatorCount(int which) const { return which == 0 || which == 1 ? m_indicatorCounts[which].load() : 0; }
    // Mutex held: radar-history reads not sent yet are dropped, as a new reading starts.
    void DropHistoryReads()
    {
        m_historyPending = 0;
        m_historyDue = 0;
    }
    // Mutex held: once per pass while the reading is done and nothing blocks; sends the next
    // radar-history read when it is due.
    virtual void DonePass();
    // Mutex held: the warning and error levels (kinds 11 and 12) at LEVEL_SET or 0, each counted
    // when it moves; true when one did. TakeStatusLevels reads them first (ReadStatusLevels).
    bool SetStatusLevels(bool warning, bool error);
    bool TakeStatusLevels();
    // Mutex held: whether the device shows a warning and an error, which kinds 11 and 12 follow;
    // by default the device ball's levels.
    virtual void ReadStatusLevels(bool& warning, bool& error);

    AvocetIdConverter m_ids;   // mutex held
    AvocetMeterStore& Meters() { return *m_meters; }
    // Mutex held: a reading runs (begun on a link and not done); only then are bank and header
    // replies held to the step that asks for them.
    bool ReadingRuns() const { return m_readingBegun && m_requestStage != m_doneStage; }
    bool m_readingBegun = false;   // mutex held: the first reading has started

private:
    // Mutex held: the start of RequestStage: counts the issue and logs the stage's name. False
    // when nothing is to go out: the reading is done or the stage had its last try.
    bool BeginStage(const Stage& stage);
    // Mutex held: the version stage's paced reads, after the family reset its store: the unit's
    // control words from its first, then its software, board and version status words.
    void IssueVersionReads(const Stage& stage);
    // Mutex held: the version-check stage: a conflict ends the reading, else the next stage.
    void VersionCheckStage(const Stage& stage);
    // Mutex held: the meter logon, then the reading is done; meter (0, statusIndex) goes to 0.
    void StartMeterStage(int statusIndex);
    // Mutex held: a bank-information stage, and a preset-header stage: the next stage at once
    // when the family skips the directory; else the step's bank request (none while blocked), or
    // the header requests from the step on.
    void DirectoryBankStage();
    void DirectoryHeaderStage();
    // Mutex held: the read reply of (space, module) with these ids ends the current stage.
    bool EndsStage(AvocetIdConverter::Space space, int module, int32_t first, int32_t last, std::span<const uint32_t> message);
    // Mutex held: the (preset type, group) of a control module's reply; false for none.
    bool ControlTargetOf(int module, uint8_t& type, uint8_t& group);
    // Mutex held: the reading is done; counted, and the UI's next pass is asked for, which shows
    // its messages even when the reading began and ended between two of the UI's passes.
    void EndReading();
    bool SendReportRequest(uint32_t command, int engine, int32_t value);
    // Mutex held: the directory holds the bank of a preset-header reply; else the reply's line is logged.
    bool HasBankOf(std::span<const uint32_t> message);
    // The unit preset type a stage without banks or headers expects of a bank or header reply: none.
    static constexpr int32_t NO_STAGE_TYPE = 5;
    bool SendRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count, bool paced);
    int32_t HeaderSteps(int32_t unitType) const;
    // The unit type the directory stage `index` (0: the first bank stage) reads, or -1.
    int32_t DirectoryStageType(int32_t index) const;
    // Mutex held: a peak or level word moves to `value`, counted; false when it held it already.
    bool SetWord(int32_t& word, std::atomic<uint32_t>* count, int32_t value);

    struct HistoryRead {
        int32_t first;   // program status id
        int32_t count;
        int meter;
        bool split;      // a later part of one request
    };
    static constexpr int HISTORY_QUEUE = 8;

    const Config m_config;
    const int32_t m_doneStage;          // the last row's number
    const int32_t m_bankRefreshStage;   // the first bank-information stage's
    std::function<void()> m_routingRestore;   // mutex held
    HistoryRead m_historyReads[HISTORY_QUEUE] = {};   // mutex held
    int m_historyPending = 0;                         // mutex held
    uint32_t m_historyDue = 0;                        // mutex held
    AvocetReportSink* m_reports = nullptr;   // mutex held
    std::unique_ptr<AvocetMeterStore> m_meters;
    uint32_t m_lastIssue = 0;        // mutex held
    uint32_t m_lastBallistics = 0;   // mutex held
    int32_t m_peaks[PEAKS] = {};                 // mutex held
    uint32_t m_peakTimes[PEAKS] = {};            // mutex held: the time of the last rise
    int32_t m_levels[LEVEL_KINDS] = {};          // mutex held
    uint32_t m_levelTimes[LEVEL_KINDS] = {};     // mutex held
    std::atomic<uint32_t> m_peakCounts[PEAK_COUNTS] = {};
    std::atomic<uint32_t> m_levelCounts[LEVEL_KINDS] = {};
    std::atomic<int32_t> m_indicators[2] = {0, 0};   // warning, error; written under the mutex
    std::atomic<uint32_t> m_indicatorCounts[2] = {0, 0};
};
