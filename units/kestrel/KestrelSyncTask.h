#pragma once
#include "device/avocet/AvocetUnitTask.h"

#include <atomic>
#include <cstdint>
#include <span>

// The link to one Kestrel monitor controller: the shared unit link with the Kestrel numbering, its
// store and marks, its 26 stage rows with the directory read in the unit's type order, its version
// check, its meter messages (the validity word is each module's last read word) and its meter
// modules beside the store: the dose that only rises and the warning and error indicators.
//
// The store keeps one word per id: the system group holds control and status ids and system group
// 0 views the same words; each other preset type keeps its module, which the loudness meters'
// groups 6 and 9 both view. Threads: as AvocetSyncTask.
class KestrelSyncTask : public AvocetUnitTask {
public:
    enum KestrelStage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK, REQ_SYSTEM_CONTROL, REQ_SYSTEM, REQ_SCENE_EDIT, REQ_IN_M1,
        REQ_ROUTER_CONTROL, REQ_GAUGE_1_CONTROL, REQ_GAUGE_2_CONTROL, REQ_IN_CONTROL, REQ_OUT_CONTROL,
        REQ_CAL_CONTROL, REQ_DOSE_CONTROL, REQ_SYSTEM_STATUS, REQ_SYSTEM_BANKINFOS, REQ_SCENE_BANKINFOS,
        REQ_ROUTING_BANKINFOS, REQ_METERING_BANKINFOS, REQ_IN_BANKINFOS, REQ_SYSTEM_PRESETHEADERS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_METERING_PRESETHEADERS, REQ_IN_PRESETHEADERS,
        REQ_STARTMETER, REQ_DONE,
    };
    enum : uint8_t {
        PRESET_ROUTER = 2, PRESET_IN = 3, PRESET_OUT = 4, PRESET_GAUGE_1 = 5, PRESET_GAUGE_2 = 6, PRESET_CAL = 7,
        PRESET_DOSE = 8, PRESET_IN_M1 = 9, PRESET_TYPES = 10,
        SYSTEM_GROUP_0 = 0, GAUGE_ENGINE = 6, GAUGE_GENERAL = 9,
    };
    static constexpr int32_t CONTROL_VERSION = 0;
    static constexpr int32_t STATUS_VERSION = 10000;
    static constexpr int32_t SOFTWARE = 10004;
    static constexpr int32_t IO_BOARD = 10012;        // 0 SDI, 1 AES and MADI
    static constexpr int32_t UNIT_STATUS_FIRST = 10023;
    static constexpr int32_t REMOTE_LOCK = 10047;
    static constexpr int32_t IO_STATUS_FIRST = 10083;
    static constexpr int32_t DOSE_FIRST = 11251;      // the dose values: meter module 8
    static constexpr int32_t IP_ADDRESS = 1733;
    static constexpr int32_t BYPASS = 191;
    static constexpr int32_t GAUGE_1_GROUP_ID = 391;  // the loudness meters' engine group words
    static constexpr int32_t GAUGE_2_GROUP_ID = 457;
    static constexpr int32_t CONTROL_TABLE = 54;      // the tables this program was built for
    static constexpr int32_t STATUS_TABLE = 24;
    // Meter modules beside the store: 8 the dose, 10 raises the error indicator, 12 reads 0, 13 the
    // warning and 14 the error indicator.
    static constexpr int DOSE_METERS = 8;
    static constexpr int ERROR_RAISE = 10;
    static constexpr int NO_METER = 12;
    static constexpr int WARNING = 13;
    static constexpr int ERROR = 14;

    explicit KestrelSyncTask(DeviceBaseBall* ball);
    ~KestrelSyncTask() override;

    // The changed-map index of a (preset type, group): 0..13; -1 for none.
    static int GetChangedGroupIndex(uint8_t type, uint8_t group);
    // The preset type whose module holds a control id, or -1.
    static int GetPresetTypeOfParam(int32_t id);
    // The stage's name by its number; empty for none.
    static const char* StageName(int32_t stage);

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void ParseHvMsgMeterCmd(std::span<const uint32_t> message) override;
    void SetMeterValue(int module, int index, int32_t value) override;
    int32_t GetMeterValue(int module, int index) override;
    uint32_t GetMeterChangeCount(int module, int index) override;
    // The control service's address, else system parameter 1733's.
    bool GetIpAddressText(char* buffer, int size) override;
    static int32_t GetBypassParamId() { return BYPASS; }
    // Locked: the radar history of the first loudness meter for PRESET_GAUGE_1, else the second's.
    bool RequestGaugeRadarHistoryLocked(uint8_t type, int32_t first, int32_t count)
    {
        return RequestRadarHistory(type == PRESET_GAUGE_1 ? 0 : 1, first, count);
    }

    // Any thread: the unit's software is newer than this program's tables (set with the version check).
    bool HasNewSoftware() const { return m_newSoftware.load() != 0; }
    // The version page's new-software block follows the same flag.
    bool HasOlderTables() const override { return HasNewSoftware(); }
    // Any thread: the I/O board kind the unit reported at start-up (-1 before), and how often it came;
    // the system group takes it on the UI thread.
    int32_t GetIOBoardKind() const { return m_ioBoardKind.load(); }
    uint32_t GetIOBoardKindCount() const { return m_ioBoardKindCount.load(); }

private:
    // Mutex held: every word back to its start value, the marks, counts and indicators cleared and
    // the unit's layouts the program's.
    void ResetStore() override;
    // The version flags, then the I/O board kind the version stage read.
    void CheckVersion() override;
    void CheckVersionConflict();

    void ApplyIOBoardKind();
    void SetSystemValue(int32_t id, int32_t value);
    // Mutex held: the mark of a stored id (a general-block id relative to its module), then its dependants.
    void MarkChange(uint8_t type, uint8_t group, int32_t id);
    void Store(uint8_t type, int32_t id, int32_t value);

    std::atomic<uint8_t> m_newSoftware{0};
    std::atomic<int32_t> m_ioBoardKind{-1};
    std::atomic<uint32_t> m_ioBoardKindCount{0};
};
