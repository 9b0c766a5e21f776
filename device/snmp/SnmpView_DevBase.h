#pragma once
#include "device/snmp/SnmpView.h"

#include <array>
#include <cstdint>
#include <mutex>

class DeviceBaseBall;
class SnmpAgent;

// The status reporter a device ball owns: it keeps the slot's device record and hands it to the
// SNMP agent at most every REFRESH_MS, and once more with STATUS_GONE when it is destroyed. The
// families derive the link, presence, warning and clip states from their tasks. UI thread only.
class SnmpView_DevBase : public SnmpView {
public:
    static constexpr uint32_t REFRESH_MS = 330;
    enum Status : int32_t {
        STATUS_CONNECTED = 1, STATUS_SYNCHRONISED = 2, STATUS_WARNING = 3, STATUS_ERROR = 4,
        STATUS_NOT_CONNECTED = 5, STATUS_GONE = 6,
    };
    enum Link : int32_t { LINK_NONE = 2, LINK_SET_UP = 3, LINK_SYNCHRONISED = 4, LINK_LOST = 5 };
    enum Presence : int32_t { PRESENT = 1, ENGINE_SIGNAL_WARNING = 2, ABSENT = 3 };
    static constexpr int32_t LEVEL_LIMIT = 50;   // error and warning levels from here on count
    static constexpr const char* UNSPECIFIED_MODEL = "<Unspecified Model>";
    static constexpr const char* DEFAULT_WARNING_NAMES = "Presence+ Dig! Clip! Silence- Phase-";

    // `ball` is the owner and outlives the reporter; `agent` too (the program's by default).
    explicit SnmpView_DevBase(DeviceBaseBall* ball);
    SnmpView_DevBase(DeviceBaseBall* ball, SnmpAgent& agent);
    SnmpView_DevBase(const SnmpView_DevBase&) = delete;
    SnmpView_DevBase& operator=(const SnmpView_DevBase&) = delete;

    // Sets the record's link and answers the status it gives.
    virtual int32_t GetLinkStatus();
    // Slot number, slot name and the device's instance name into the record.
    virtual void UpdateIdentity();
    // The warning state, a log line for a change in "DEVELOP", then the record to the agent.
    virtual void Report(int32_t status);
    // Hands the record over once more with STATUS_GONE.
    virtual ~SnmpView_DevBase();
    // Null model: "<Unspecified Model>" with the default warning names. The status becomes 0.
    virtual void SetModel(const char* model, const char* warningNames);
    // Refreshes when the agent is loaded and REFRESH_MS passed since the last refresh.
    virtual bool Poll(int32_t status);
    // Whether Poll sends records: the agent library is loaded.
    bool IsReporting() const;
    virtual void Refresh(int32_t status);

    DeviceBaseBall* GetBall() const { return m_ball; }

    static constexpr int ENGINES = 4;
    static constexpr int REPORT_BYTES = 288;
    static constexpr int STATUS_BYTES = 16;
    using ReportBlock = std::array<uint8_t, REPORT_BYTES>;
    using StatusBlock = std::array<uint8_t, STATUS_BYTES>;
    // A program report block and a short-term-over record of an engine, stored with their value
    // and marked new. Any thread: the families' synchronisation tasks hand them in.
    void SetEngineReport(int engine, int32_t value, const uint8_t* report);
    void SetEngineStatus(int engine, int32_t value, const uint8_t* status);

protected:
    // The engine's block when a new one came (the flag is cleared); false otherwise.
    bool TakeEngineReport(int engine, int16_t& value, ReportBlock& report);
    bool TakeEngineStatus(int engine, int16_t& value, StatusBlock& status);
    // The link rule of the families with a synchronisation task: `linkUp` is the task's link
    // running (or connected), `servicesSetUp` its services (or port) in place.
    int32_t TaskLinkStatus(bool hasTask, bool linkUp, bool synchronised, bool servicesSetUp);
    SnmpAgent& GetAgent() const { return m_agent; }

private:
    DeviceBaseBall* m_ball;   // the owner
    SnmpAgent& m_agent;
    uint32_t m_lastRefresh = 0;

    template <size_t N>
    struct EngineBlock {
        bool fresh = false;
        int16_t value = 0;
        std::array<uint8_t, N> bytes{};
    };
    std::mutex m_blockLock;   // the tasks' threads against the UI thread
    std::array<EngineBlock<REPORT_BYTES>, ENGINES> m_reports;   // guarded by m_blockLock
    std::array<EngineBlock<STATUS_BYTES>, ENGINES> m_statuses;  // guarded by m_blockLock
};
