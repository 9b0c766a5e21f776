#pragma once
#include "device/avocet/AvocetEngineBlockTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Plover unit: the engine-block link of four engines with the Plover's numbering (status version 2
// is the older layout), its stage numbers, version check and meter messages, whose valid flag is
// each block's last meter word. Threads: as AvocetSyncTask.
class PloverSyncTask : public AvocetEngineBlockTask {
public:
    // The Plover's stage numbers: from REQ_SCENE_EDIT on one above the stages' order.
    enum PloverStage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK = 1, REQ_SYSTEM_CONTROL = 2, REQ_SCENE_EDIT = 4, REQ_ROUTING_EDIT,
        REQ_ENGINE_1_EDIT, REQ_ENGINE_2_EDIT, REQ_ENGINE_3_EDIT, REQ_ENGINE_4_EDIT, REQ_SYSTEM_STATUS,
        REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_PROCESSING_BANKINFOS, REQ_METERING_BANKINFOS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_PROCESSING_PRESETHEADERS,
        REQ_METERING_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    static constexpr int32_t FAMILY_PARAM = 59;   // the system parameter the device ball watches

    explicit PloverSyncTask(DeviceBaseBall* ball);
    ~PloverSyncTask() override;

    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;
    // Kinds 0, 7, 9 and 10 have no change counts.
    uint32_t GetMeterChangeCount(int kind, int index) override;
    int32_t GetStatusParamId() override { return FAMILY_PARAM; }

    // Locked: the radar history of the loudness meter of engine preset type 5 (the first) or any
    // other (the second), `items` positions after `offset`.
    bool RequestRadarHistory(int engineType, int32_t offset, int32_t items)
    {
        return RequestGaugeRadarHistoryData(engineType, offset, items);
    }

    // Any thread. The unit runs an older firmware the program still serves (control version 3 or
    // status version 2); the I/O board word stage 0 read last, for the system group's rows.
    bool IsOlderFirmware() const { return m_olderFirmware.load() != 0; }
    bool HasOlderTables() const override { return IsOlderFirmware(); }
    int32_t GetIoBoard() const { return m_ioBoard.load(); }

    // The directory by the program's preset types (0 system, 1 scene, 2 routing, 3 and 4 sharing the
    // processing banks, 5 and 6 the metering banks); bank numbers as filed (user banks + 32).
    // Locked, for the library pages: the index-th bank of the type's list; the index-th preset of a bank.
    bool CopyPresetBankInfo(int type, int index, AvocetBankInfo& out) override;
    bool CopyPresetHeader(int type, int bank, int index, AvocetPresetHeader& out) override;
    // Locked: the bank is missing or holds no preset.
    bool IsBankFilteredOut(int type, int bank, std::span<const uint8_t> filter) override;
    // Locked: no preset of the bank is numbered first .. first + count - 1 (compared as 16-bit numbers).
    bool IsPresetRangeEmpty(int bank, int type, int first, int count) override;
    // Mutex held: the bank numbered `number` (step 0), or the step-th one after (> 0) or before (< 0) it.
    bool FindBankInfo(int type, int number, int step, AvocetBankInfo& out) const;
    // Mutex held: a bank by the unit's type (0..3), area id (1 user) and bank; other types are logged.
    bool GetBankInfo(int unitType, int id, int bank, AvocetBankInfo& out) const;

private:
    void OnVersionWord(int32_t id, int32_t value) override;
    void CheckVersion() override;
    // The device's warning and error levels from the link's own state, status words and system words.
    void ReadStatusLevels(bool& warning, bool& error) override;

    std::atomic<uint8_t> m_olderFirmware{0};
    std::atomic<int32_t> m_ioBoard{0};
};
