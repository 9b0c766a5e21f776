#pragma once
#include "device/avocet/AvocetUnitTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Heron unit: its numbering (the layouts its version words select), the start-up
// reading in stages with retries, read replies and meter blocks into the parameter store, the
// ballistics of its meters, writes of parameters and texts, and the preset and bank commands.
//
// The store has one word per id: every group of an engine views the engine's block, the system
// group holds control and status ids. Threads: as AvocetSyncTask.
class HeronSyncTask : public AvocetUnitTask {
public:
    enum Stage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK, REQ_SYSTEM_CONTROL, REQ_SCENE_EDIT, REQ_ROUTING_EDIT,
        REQ_ENGINE_1_EDIT, REQ_ENGINE_2_EDIT, REQ_ENGINE_3_EDIT, REQ_ENGINE_4_EDIT, REQ_SYSTEM_STATUS,
        REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_PROCESSING_BANKINFOS, REQ_METERING_BANKINFOS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_PROCESSING_PRESETHEADERS,
        REQ_METERING_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    enum : uint8_t { PRESET_SYSTEM = 0, PRESET_SCENE = 1, PRESET_ROUTING = 2, PRESET_ENGINE_1 = 3 };
    static constexpr uint8_t SYSTEMGROUP_GENERAL = SYSTEM_GROUP;
    static constexpr int32_t OLD_BANK_SOFTWARE = 3584;   // below (and not 0): no bank directory
    static constexpr int32_t REMOTE_LOCK = 2046;
    static constexpr int PARAM_STRING_BYTES = 64;

    explicit HeronSyncTask(DeviceBaseBall* ball);
    ~HeronSyncTask() override;

    void RequestStage() override;

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    bool SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text) override;
    void ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask) override;
    void ParseHvMsgCmdRspRead(std::span<const uint32_t> message) override;
    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;
    void ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message) override;
    void ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message) override;
    void UIPresetCommand(int type, int id, int number, int command) override;
    void UIBankCommand(int bank, int type, int number, int command, const char* name) override;

    // Locked: radar history of a loudness-meter instance (kind 5 the first, any other the second)
    // from position `first` for `count` positions. A range past position 359 goes as two reads,
    // the tail and then from 0; each read goes out from the task's pass, HISTORY_GAP_MS after the
    // one before, so the caller never waits. False while the reading is not done or blocked.
    bool RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count);
    static constexpr int32_t HISTORY_POSITIONS = 360;
    static constexpr int32_t HISTORY_READ_MAX = 396;
    static constexpr uint32_t HISTORY_GAP_MS = 10;

    // Mutex held: one write of consecutive parameters first..last.
    void SendParamDataBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const int32_t* values);

    // Any thread. The board's rows and the channel count follow the configuration count, which moves when stage 0 reads a board or software unlike
    // the last.
    bool IsNewerSoftware() const { return m_newerSoftware.load() != 0; }
    uint32_t GetConfigChangeCount() const { return m_configChanges.load(); }

    static const char* StageName(int32_t stage);

private:
    void DeclareGroups();
    void ResetStore();
    void CheckVersion();
    void IssueBankInfo();
    void IssuePresetHeaders();
    bool SkipsDirectory();
    // The (preset type, group) a control module of the program's numbering files into.
    bool ControlTarget(int module, uint8_t& type, uint8_t& group);
    void MarkDependants(uint8_t type, uint8_t group, int32_t id);

    void DonePass() override;

    struct HistoryRead {
        int32_t first;   // program status id
        int32_t count;
        bool split;      // a later part of one request
    };
    static constexpr int HISTORY_QUEUE = 8;
    HistoryRead m_historyReads[HISTORY_QUEUE] = {};   // mutex held
    int m_historyPending = 0;                         // mutex held
    uint32_t m_historyDue = 0;                        // mutex held
    int32_t m_lastBoard = -1;                 // mutex held: the board and software stage 0 read last
    int32_t m_lastSoftware = -1;
    std::atomic<uint8_t> m_newerSoftware{0};
    std::atomic<uint32_t> m_configChanges{0};
    std::atomic<uint8_t> m_synchronized{0};
};
