#pragma once
#include "device/avocet/AvocetFourEngineTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Heron unit: the four-engine link with the Heron's numbering (the layouts its
// version words select), its version rules, the directory an old unit lacks and its meter blocks.
// Threads: as AvocetSyncTask.
class HeronSyncTask : public AvocetFourEngineTask {
public:
    static constexpr int32_t OLD_BANK_SOFTWARE = 3584;   // below (and not 0): no bank directory

    explicit HeronSyncTask(DeviceBaseBall* ball);
    ~HeronSyncTask() override;

    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;

    // Any thread. The board's rows and the channel count follow the configuration count, which moves when stage 0 reads a board or software unlike
    // the last.
    bool IsNewerSoftware() const { return m_newerSoftware.load() != 0; }
    bool HasOlderTables() const override { return IsNewerSoftware(); }
    uint32_t GetConfigChangeCount() const { return m_configChanges.load(); }

    // The Heron numbers its stages as they run.
    static const char* StageName(int32_t stage) { return NameOf(static_cast<Stage>(stage)); }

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
