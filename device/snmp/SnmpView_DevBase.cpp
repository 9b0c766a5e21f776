/*
 * Keeps one slot's record current and hands it to the SNMP agent. Poll decides whether a refresh
 * is due, Refresh fills in the identity and merges the link status with the caller's, and Report
 * adds the warning state and sends the record. The record also serves as memory, since the
 * previous link and status are read back from it. Engine blocks take a separate path: other
 * threads store them under a mutex, and a derived class takes each one once.
 */
#include "device/snmp/SnmpView_DevBase.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/snmp/SnmpAgent.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <algorithm>
#include <cstring>
#include <string>

SnmpView_DevBase::SnmpView_DevBase(DeviceBaseBall* ball) : SnmpView_DevBase(ball, SnmpAgent::Program()) {}

SnmpView_DevBase::SnmpView_DevBase(DeviceBaseBall* ball, SnmpAgent& agent) : m_ball(ball), m_agent(agent)
{
    m_record.Clear();
}

SnmpView_DevBase::~SnmpView_DevBase()
{
    // Derived parts are already gone here, so the last hand-over sends the record as it stands
    // with just the status changed.
    Set(STATUS, STATUS_GONE);
    m_agent.SetDeviceData(m_record);
}

int32_t SnmpView_DevBase::GetLinkStatus()
{
    if (m_ball && m_ball->HasConnectionPath()) {
        Set(LINK, LINK_SYNCHRONISED);
        return STATUS_SYNCHRONISED;
    }
    // The link of the previous call decides: 4 or 5 gives LINK_LOST, anything lower LINK_NONE. A
    // link once synchronised thus stays lost until it returns.
    Set(LINK, Get(LINK) < LINK_SYNCHRONISED ? LINK_NONE : LINK_LOST);
    return STATUS_NOT_CONNECTED;
}

int32_t SnmpView_DevBase::TaskLinkStatus(bool hasTask, bool linkUp, bool synchronised, bool servicesSetUp)
{
    if (!hasTask)
        return STATUS_GONE;
    if (linkUp) {
        Set(LINK, synchronised ? LINK_SYNCHRONISED : LINK_SET_UP);
        return synchronised ? STATUS_SYNCHRONISED : STATUS_CONNECTED;
    }
    // After a drop from LINK_SYNCHRONISED the first call gives LINK_LOST. A later call moves on to
    // LINK_SET_UP if the services are in place; otherwise LINK_LOST stays.
    const int32_t link = Get(LINK);
    if (link == LINK_SYNCHRONISED)
        Set(LINK, LINK_LOST);
    else if (servicesSetUp)
        Set(LINK, LINK_SET_UP);
    else if (link != LINK_LOST)
        Set(LINK, LINK_NONE);
    return STATUS_NOT_CONNECTED;
}

void SnmpView_DevBase::UpdateIdentity()
{
    if (!m_ball)
        return;
    Set(SLOT, m_ball->GetSlotIndex() + 1);
    SetName(SLOT_NAME, m_ball->GetSlotName().c_str());
    SetName(INSTANCE_NAME, m_ball->GetDeviceName().c_str());
}

void SnmpView_DevBase::Report(int32_t status)
{
    int32_t warning = 0;
    // Errors are tested first and outrank warnings: error level 50 with warning level 80 gives 2.
    if (m_ball && m_ball->GetErrorLevel() >= LEVEL_LIMIT)
        warning = 2;
    else if (m_ball && m_ball->GetWarningLevel() >= LEVEL_LIMIT)
        warning = 1;
    Set(WARNING, warning);
    // Must be read before the new status is set below, or no change would be seen. A negative
    // status is stored but not logged.
    const int32_t old = Get(STATUS);
    DeviceHost* host = DeviceHost::Get();
    if (status != old && status >= 0 && host && host->IsDevelopMode()) {
        const std::string name = m_ball ? m_ball->GetDeviceName() : std::string();
        SysLog::Write("SNMP: Slot%d(%s) : SNMP Status changed from %d to %d", Get(SLOT), name.c_str(), old, status);
    }
    Set(STATUS, status);
    m_agent.SetDeviceData(m_record);
}

void SnmpView_DevBase::SetModel(const char* model, const char* warningNames)
{
    if (!model) {
        model = UNSPECIFIED_MODEL;
        warningNames = DEFAULT_WARNING_NAMES;
    }
    SetName(MODEL, model);
    SetName(WARNING_NAMES, warningNames);
    Set(STATUS, 0);
}

bool SnmpView_DevBase::IsReporting() const
{
    return m_agent.IsLoaded();
}

bool SnmpView_DevBase::Poll(int32_t status)
{
    if (!m_agent.IsLoaded())
        return false;
    const uint32_t now = TickClock::NowMs();
    // Unsigned subtraction survives the counter's wrap: a last refresh at 0xFFFFFF00 and now 0x50
    // give 336 ms, which is due.
    if (now - m_lastRefresh < REFRESH_MS)
        return false;
    Refresh(status);
    // Stores the time read before Refresh, so the refresh's own duration counts towards the next
    // interval.
    m_lastRefresh = now;
    return true;
}

void SnmpView_DevBase::Refresh(int32_t status)
{
    if (!m_ball)
        return;
    UpdateIdentity();
    // The higher status number wins: a synchronised link (2) with a caller's 4 reports 4, while a
    // missing connection (5) outranks a caller's 3.
    Report(std::max(GetLinkStatus(), status));
}

namespace {

// A new block overwrites one not yet taken, so an engine holds just its latest. `bytes` must offer
// the block's full size, 288 or 16 bytes, as no length is passed.
template <class Blocks>
void StoreBlock(std::mutex& lock, Blocks& blocks, int engine, int32_t value, const uint8_t* bytes)
{
    if (engine < 0 || engine >= static_cast<int>(blocks.size()) || !bytes)
        return;
    std::lock_guard<std::mutex> hold(lock);
    auto& block = blocks[static_cast<size_t>(engine)];
    std::memcpy(block.bytes.data(), bytes, block.bytes.size());
    block.value = static_cast<int16_t>(value);
    block.fresh = true;
}

template <class Blocks, class Bytes>
bool TakeBlock(std::mutex& lock, Blocks& blocks, int engine, int16_t& value, Bytes& out)
{
    if (engine < 0 || engine >= static_cast<int>(blocks.size()))
        return false;
    std::lock_guard<std::mutex> hold(lock);
    auto& block = blocks[static_cast<size_t>(engine)];
    if (!block.fresh)
        return false;
    // Cleared under the same lock as the copy, so a block stored right afterwards is marked new
    // again and not missed.
    block.fresh = false;
    value = block.value;
    out = block.bytes;
    return true;
}

}  // namespace

void SnmpView_DevBase::SetEngineReport(int engine, int32_t value, const uint8_t* report)
{
    StoreBlock(m_blockLock, m_reports, engine, value, report);
}

void SnmpView_DevBase::SetEngineStatus(int engine, int32_t value, const uint8_t* status)
{
    StoreBlock(m_blockLock, m_statuses, engine, value, status);
}

bool SnmpView_DevBase::TakeEngineReport(int engine, int16_t& value, ReportBlock& report)
{
    return TakeBlock(m_blockLock, m_reports, engine, value, report);
}

bool SnmpView_DevBase::TakeEngineStatus(int engine, int16_t& value, StatusBlock& status)
{
    return TakeBlock(m_blockLock, m_statuses, engine, value, status);
}
