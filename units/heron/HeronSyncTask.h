#pragma once
#include "device/avocet/AvocetEngineBlockTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Heron unit: the engine-block link of four engines with the Heron's numbering (the layouts its
// version words select), its version rules, the directory an old unit lacks and its meter blocks.
// Threads: as AvocetSyncTask.
class HeronSyncTask : public AvocetEngineBlockTask {
public:
    // The stages in the order they run.
    enum HeronStage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK, REQ_SYSTEM_CONTROL, REQ_SCENE_EDIT, REQ_ROUTING_EDIT,
        REQ_ENGINE_1_EDIT, REQ_ENGINE_2_EDIT, REQ_ENGINE_3_EDIT, REQ_ENGINE_4_EDIT, REQ_SYSTEM_STATUS,
        REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_PROCESSING_BANKINFOS, REQ_METERING_BANKINFOS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_PROCESSING_PRESETHEADERS,
        REQ_METERING_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    static constexpr int32_t OLD_BANK_SOFTWARE = 3584;   // below (and not 0): no bank directory

    explicit HeronSyncTask(DeviceBaseBall* ball);
    ~HeronSyncTask() override;

    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;

    // Any thread. The board's rows and the channel count follow the configuration count, which moves when stage 0 reads a board or software unlike
    // the last.
    bool IsNewerSoftware() const { return m_newerSoftware.load() != 0; }
    bool HasOlderTables() const override { return IsNewerSoftware(); }
    uint32_t GetConfigChangeCount() const { return m_configChanges.load(); }

    // The stage's name by its number; empty for none.
    static const char* StageName(int32_t stage);

private:
    void OnVersionWord(int32_t id, int32_t value) override;
    void CheckVersion() override;
    void OnReadingStarts() override { m_newerSoftware.store(0); }
    bool SkipsDirectory() override;

    int32_t m_lastBoard = -1;                 // mutex held: the board and software stage 0 read last
    int32_t m_lastSoftware = -1;
    std::atomic<uint8_t> m_newerSoftware{0};
    std::atomic<uint32_t> m_configChanges{0};
};
