#pragma once
#include "device/avocet/AvocetUnitTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Ibis unit (three reverb engines and a MADI router): the shared unit link with the
// Ibis numbering, its store and marks, its stage rows with the router read last, its version check
// and its meter messages, whose valid flag is each block's last word. Threads: as AvocetSyncTask.
//
// The store keeps one word per id: the system group holds control and status ids and system
// group 0 views the same words; each engine keeps its block under group 9, which group 8 marks too.
class IbisSyncTask : public AvocetUnitTask {
public:
    enum IbisStage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK = 1, REQ_SYSTEM_CONTROL = 2, REQ_SYSTEM = 4, REQ_SCENE_EDIT,
        REQ_ENGINE_1_EDIT, REQ_ENGINE_2_EDIT, REQ_ENGINE_3_EDIT, REQ_ROUTER_CONTROL, REQ_SYSTEM_STATUS,
        REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_CHERT_BANKINFOS, REQ_SCENE_PRESETHEADERS,
        REQ_ROUTING_PRESETHEADERS, REQ_CHERT_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    enum : uint8_t { PRESET_ENGINE_1 = 3, ENGINES = 3, SYSTEM_GROUP_0 = 0, ENGINE_GENERAL = 9, ENGINE_ALGORITHM = 8 };
    static constexpr int32_t CONTROL_VERSION = 0;
    static constexpr int32_t STATUS_VERSION = 10000;
    static constexpr int32_t SOFTWARE = 10004;
    static constexpr int32_t STATUS_WORD = 10012;
    static constexpr int32_t UNIT_STATUS_FIRST = 10023;   // the unit-status module: meter type 0
    static constexpr int32_t REMOTE_LOCK = 10047;
    static constexpr int32_t IO_STATUS_FIRST = 10083;     // the I/O status module: meter type 1
    static constexpr int32_t CLOCK_LOCK = 10087;
    static constexpr int32_t IP_ADDRESS = 604;
    static constexpr int32_t ENGINE_FIRST = 261;
    static constexpr int32_t ENGINE_IDS = 114;
    static constexpr int32_t FAMILY_PARAM = 154;   // the system parameter the device ball watches
    // Meter types beside the status blocks: 11 none, 12 warning and 13 error indications.
    static constexpr int NO_METER = 11;
    static constexpr int WARNING = 12;
    static constexpr int ERROR = 13;

    explicit IbisSyncTask(DeviceBaseBall* ball);
    ~IbisSyncTask() override;

    // The changed-map slot of a (preset type, group): 0..7, slot 3 unused; -1 for none.
    static int GetDirtySlot(uint8_t type, uint8_t group);
    // The stage's name by its number; empty for none.
    static const char* StageName(int32_t stage);

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;
    // Types 0, 1, 2, 5..7 the status blocks, 9 raises the error indication, 12 and 13 the indications.
    void SetMeterValue(int type, int index, int32_t value) override;
    int32_t GetMeterValue(int type, int index) override;
    uint32_t GetMeterChangeCount(int type, int index) override;
    // The control service's address, else system parameter 604's.
    bool GetIpAddressText(char* buffer, int size) override;
    int32_t GetStatusParamId() override { return FAMILY_PARAM; }

private:
    // Mutex held: every word back to 0 but the meters' levels and the engines' user words, the
    // marks, counts and indications cleared.
    void ResetStore() override;
    void CheckVersion() override;

    // Mutex held: the mark of (type, group, id) in its slot's group, then its dependants.
    void MarkChange(uint8_t type, uint8_t group, int32_t id);
    void SetSystemValue(uint8_t group, int32_t id, int32_t value);
    void SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value);
    void Store(uint8_t type, uint8_t group, int32_t id, int32_t value);
    void RestoreLockedRouting(uint8_t, uint8_t, int32_t) override {}

};
