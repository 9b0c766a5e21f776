#pragma once
#include "device/avocet/AvocetEngineBlockTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Osprey unit (two up-mix engines): the engine-block link with the Osprey's two
// numberings, its store and marks, its stages, its version check and its meter messages, whose
// valid word is each meter module's last item. Threads: as AvocetSyncTask.
//
// The store keeps one word per program id: the system group holds control and status ids (system
// group 0 views the same words); each engine keeps its block under group 9, which its groups 0 and
// 1 view too. A change is marked with its id in the (type, group) the rules pick.
class OspreySyncTask : public AvocetEngineBlockTask {
public:
    enum OspreyStage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK, REQ_SYSTEM_CONTROL, REQ_SCENE_EDIT, REQ_ROUTING_EDIT, REQ_ENGINE_1_EDIT,
        REQ_ENGINE_2_EDIT, REQ_SYSTEM_STATUS, REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_PROCESSING_BANKINFOS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_PROCESSING_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    enum : uint8_t { PRESET_ENGINE_1 = 3, PRESET_ENGINE_2 = 4, ENGINES = 2, SYSTEM_GROUP_0 = 0, ENGINE_GENERAL = 9 };
    static constexpr int32_t IP_ADDRESS = 477;
    static constexpr int32_t UNIT_STATUS_PARAM = 39;   // the control id the ball's levels test
    static constexpr int32_t ENGINE_BASES[ENGINES] = {298, 387};
    static constexpr int32_t ENGINE_IDS = 89;
    static constexpr int32_t ALGORITHM_OFFSET = 25;
    static constexpr int32_t ENGINE_GENERAL_IDS = 34;
    // The software words below which (and above 0) the unit keeps no preset directory.
    static constexpr int32_t DIRECTORY_SOFTWARE = 256;
    // Meter types: 0 unit status, 1 status, 2 router, 3 and 4 the engines on the status words;
    // 6 (entries 0..31), 8 (entry 40 + index), 9 warning, 10 error, 11 and 12 the 16-bit store.
    static constexpr int STORE_ENTRIES = 6, STORE_FROM_40 = 8, WARNING = 9, ERROR = 10, LEVEL_45 = 11, LEVEL_44 = 12;

    explicit OspreySyncTask(DeviceBaseBall* ball);
    ~OspreySyncTask() override;

    // The changed-map slot of a (preset type, group): 0..8, slot 4 unused; -1 for none.
    static int GetDirtySlot(uint8_t type, uint8_t group);
    // The stage's name by its number; empty for none.
    static const char* StageName(int32_t stage);
    // Any thread. A version word of 1: the unit's tables are older than the program's, which serves them.
    bool HasOlderTables() const override { return m_olderFirmware.load() != 0; }

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;
    // The unit sends no loudness reports: replies 30 and 31 are dropped.
    void ParseHvMsgCmdProgramReport(std::span<const uint32_t>) override {}
    void ParseHvMsgCmdShortTermOver(std::span<const uint32_t>) override {}
    // Only types 0..4 are fed: the status words' meters.
    void SetMeterValue(int type, int index, int32_t value) override;
    int32_t GetMeterValue(int type, int index) override;
    uint32_t GetMeterChangeCount(int type, int index) override;
    // Locked: the peaks of the 16-bit store and its warning and error levels back to 0.
    void ResetMeterHolds() override;
    // A unit in conflict or not read takes no preset or bank command.
    void UIPresetCommand(int type, int id, int number, int command) override;
    void UIBankCommand(int bank, int type, int number, int command, const char* name) override;
    // The control service's address, else control id 477's.
    bool GetIpAddressText(char* buffer, int size) override;
    int32_t GetStatusParamId() override { return UNIT_STATUS_PARAM; }

protected:
    bool SkipsDirectory() override;

private:
    // Mutex held: as the store is reset, the marks and the version flags are cleared.
    void OnReadingStarts() override;
    // Mutex held: a version word picks the numbering of its space: 0 for version 1, else the program's.
    void OnVersionWord(int32_t id, int32_t value) override;
    void CheckVersion() override;
    // The unit's ids in the line, as the Osprey writes it.
    void LogUnhandledStatus(int32_t first, int32_t last, std::span<const uint32_t> message) override;
    // Mutex held: the mark of (type, group, id) when the pair has a changed map, then its dependants.
    void MarkChange(uint8_t type, uint8_t group, int32_t id);
    void SetSystemValue(int32_t id, int32_t value);
    void SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value);

    std::atomic<uint8_t> m_olderFirmware{0};
};
