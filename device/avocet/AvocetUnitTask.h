#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"
#include "device/avocet/AvocetReportSink.h"
#include "device/avocet/AvocetSyncTask.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

// What the unit families of the Avocet link share beneath their own tables and rules: the stage
// bookkeeping of the start-up reading with its retries and failed-stage code, the periodic step,
// the id conversion, the meter store with its ballistics, storing read values, the read and
// bank-information requests. A family gives its tables in a Config and its stages in RequestStage.
//
// The status words live in the system group (PRESET_SYSTEM, SYSTEM_GROUP) of the mirror, which the
// constructor declares. Threads: as AvocetSyncTask.
class AvocetUnitTask : public AvocetSyncTask {
public:
    static constexpr uint8_t PRESET_SYSTEM = 0;
    static constexpr uint8_t SYSTEM_GROUP = 1;
    static constexpr uint32_t STAGE_RETRY_MS = 10000;
    static constexpr uint32_t BALLISTICS_MS = 20;
    static constexpr uint32_t METER_ARRIVAL_MS = 200;
    static constexpr int STAGE_TRIES = 3;
    static constexpr int BANKS = 32;

    struct Config {
        const char* family;                        // the class name the log lines carry
        const AvocetIdConverter::Tables* ids;
        const AvocetMeterStore::Layout* meters;
        int32_t systemWords;                       // the system group's ids 0..systemWords-1
        int32_t doneStage;                         // REQ_DONE
        int32_t bankRefreshStage;                  // where a bank refresh starts the reading again
        std::span<const int32_t> alwaysStored;     // ids StoreReadValues passes on even when unchanged
    };

    AvocetUnitTask(DeviceBaseBall* ball, const Config& config);
    ~AvocetUnitTask() override;

    // The periodic step: a pending resync restarts the reading at stage 0, a bank refresh at the
    // family's bank-refresh stage; the rings are drained; an unanswered stage is issued again
    // after STAGE_RETRY_MS; once the reading is done the ballistics run every BALLISTICS_MS.
    void Process() override;
    bool IsRequestDone() override;
    bool IsSynchronized() override;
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

    // Any thread. A failed stage (GetRetrievalError) or a version conflict blocks every store,
    // read and write until the next reading starts.
    bool IsBlocked() const { return IsVersionConflict() || GetRetrievalError() != 0; }
    int32_t GetStage() { Mutex::Key key(GetMutex()); return m_requestStage; }
    const AvocetIdConverter& Converter() const { return m_ids; }   // mutex held

protected:
    // Mutex held: counts one issue of the current stage and answers the tries before it; -1 when
    // the stage had its last try: the failed-stage code is set and the reading is done.
    int32_t CountStageIssue();
    // Mutex held: a read of `count` unit ids from `firstHostId` of a space; false while blocked.
    bool RequestRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count);
    // Mutex held: a read of a whole module of the unit's layout.
    bool ReadModule(AvocetIdConverter::Space space, int module);
    // Mutex held: asks for the bank information of a step of a bank-information stage (steps
    // 0..31 the factory banks, 32..63 the user banks).
    void RequestPresetBankInfo(int32_t type, int32_t step);
    // Mutex held: empties the directory's bank and preset lists.
    void ClearBankInfos() { ClearDirectory(); }
    // Mutex held: the unit's status or system word `id` as stored.
    int32_t SystemValue(int32_t id) { return GetMirror().Get(PRESET_SYSTEM, SYSTEM_GROUP, id); }
    // Mutex held: the peaks, the level words and their counts back to 0, as a new reading starts.
    void ResetPeaks();
    // Mutex held: once per pass while the reading is done and nothing blocks.
    virtual void DonePass() {}
    // Mutex held: whether the device shows a warning and an error, which kinds 11 and 12 follow;
    // by default the device ball's levels.
    virtual void ReadStatusLevels(bool& warning, bool& error);

    AvocetIdConverter m_ids;   // mutex held
    AvocetMeterStore& Meters() { return *m_meters; }

private:
    bool SendReportRequest(uint32_t command, int engine, int32_t value);
    // Mutex held: a peak or level word moves to `value`, counted; false when it held it already.
    bool SetWord(int32_t& word, std::atomic<uint32_t>* count, int32_t value);

    const Config m_config;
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
};
