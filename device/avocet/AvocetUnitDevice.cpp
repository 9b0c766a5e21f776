/*
 * Answers questions about a unit from state kept in memory and from its system parameters and
 * meters, and passes engine reports on to the status view. Library selections sit in tables keyed
 * by storage and preset type, with StorageIndex and TypeIndex turning the current library state
 * into usable subscripts. Channel labels are laid out by SetLabelIds, refreshed by
 * ReadChannelLabel and served from memory by GetChannelLabel. The engine pages are only borrowed
 * pointers.
 */
#include "device/avocet/AvocetUnitDevice.h"

#include "device/avocet/AvocetEnginePage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/snmp/SnmpView_DevBase.h"

#include <cstdio>

AvocetUnitDevice::AvocetUnitDevice(int32_t deviceType, int32_t slotIndex, const char* slotName, SnmpViewMaker makeView)
    : AvocetDevice(deviceType, slotIndex, slotName, makeView)
{
}

AvocetUnitDevice::~AvocetUnitDevice() = default;

void AvocetUnitDevice::SetProgramReport(int engine, uint16_t value, std::span<const uint8_t, PROGRAM_REPORT_BYTES> report)
{
    // The view receives a bare pointer, so the span's length is lost in the call; the two sizes
    // are compared at compile time instead.
    static_assert(PROGRAM_REPORT_BYTES == SnmpView_DevBase::REPORT_BYTES);
    if (SnmpView_DevBase* view = GetSnmpView())
        view->SetEngineReport(engine, value, report.data());
}

void AvocetUnitDevice::SetShortTermOverRecord(int engine, uint16_t value,
                                              std::span<const uint8_t, SHORT_TERM_OVER_BYTES> record)
{
    static_assert(SHORT_TERM_OVER_BYTES == SnmpView_DevBase::STATUS_BYTES);
    if (SnmpView_DevBase* view = GetSnmpView())
        view->SetEngineStatus(engine, value, record.data());
}

uint32_t AvocetUnitDevice::GetEngineChangeStamp(uint8_t presetType)
{
    return presetType < PRESET_TYPES ? m_stamps[presetType] : 0;
}

void AvocetUnitDevice::BumpStamp(uint8_t presetType)
{
    // A type outside the table has no stamp: the bump is dropped, and GetEngineChangeStamp gives 0
    // for it.
    if (presetType < PRESET_TYPES)
        ++m_stamps[presetType];
}

int32_t AvocetUnitDevice::StepEventKind(int32_t kind, int32_t step)
{
    return kind + step <= 0 ? 0 : 3;
}

int32_t AvocetUnitDevice::GetErrorLevel()
{
    const AvocetSyncTask* task = GetAvocetTask();
    if (!task || task->GetComState() != AvocetSyncTask::COMSTATE_RUNNING)
        return LEVEL_SET;
    const auto system = [this](int32_t id) {
        return GetParamValue(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, id);
    };
    const int32_t power = GetMeterValue(0, 2);
    if ((power == 1 || power == 2) && system(26) == 2)
        return LEVEL_SET;
    // The bypass hides only the three status meters below. The power alarm was decided above, so
    // power 1 with system value 26 at 2 gives 100 even while the bypass is set.
    if (GetIoBypassParam() != 0 && system(GetIoBypassParam()) == 1)
        return 0;
    for (int meter : {3, 4, 5})
        if (GetMeterValue(0, meter) == 3)
            return LEVEL_SET;
    return 0;
}

bool AvocetUnitDevice::IsChannelEnabled(int channel)
{
    if (m_channelCount <= 0 || channel < 0)
        return false;
    // Higher numbers wrap round: with 48 channels, 50 looks at entry 2. The guard above also keeps
    // the count from being a zero divisor.
    return m_channels[static_cast<size_t>(channel % m_channelCount)] != 0;
}

void AvocetUnitDevice::InitChannelTable(int32_t count, int32_t entries)
{
    m_channels.fill(0);
    // A table that would not fit is refused whole: 64 channels of 2 entries take 128 places and
    // are accepted, 66 would take 132 and leave the count at 0, so the loop marks nothing.
    m_channelCount = count > 0 && entries > 0 && count * entries <= CHANNELS ? count : 0;
    for (int32_t i = 0; i < m_channelCount * entries; ++i)
        m_channels[static_cast<size_t>(i)] = 1;
}

void AvocetUnitDevice::SetLabelIds(int32_t first, int32_t count, int32_t lastId)
{
    m_labelFirstId = first;
    m_labelIds = count > 0 && count <= LABELS ? count : 0;
    m_labelsRead = 0;
    for (int32_t n = 0; n < m_labelIds; ++n) {
        // With first 620 and lastId 811, label 47 ends exactly at 811 and is read from the unit,
        // while label 48 would end at 815 and becomes "Ch 49".
        if (first + 4 * n + 3 <= lastId) {
            m_labelsRead = n + 1;
            continue;
        }
        char number[16];
        std::snprintf(number, sizeof number, "Ch %d", n + 1);
        m_labels[static_cast<size_t>(n)] = number;
    }
}

const char* AvocetUnitDevice::ReadChannelLabel(int label)
{
    if (label < 0 || label >= m_labelIds)
        return "";
    if (label >= m_labelsRead)
        return m_labels[static_cast<size_t>(label)].c_str();   // no text of the unit's: its number
    const int32_t first = m_labelFirstId + 4 * label;
    std::string text = GetParamString(AvocetUnitTask::PRESET_SYSTEM, AvocetUnitTask::SYSTEM_GROUP, first, first + 3);
    // An empty text leaves the earlier label in place. The returned pointer belongs to this stored
    // string, so do not hold it across a later change of the label.
    if (!text.empty())
        m_labels[static_cast<size_t>(label)] = std::move(text);
    return m_labels[static_cast<size_t>(label)].c_str();
}

const char* AvocetUnitDevice::GetChannelLabel(int label)
{
    return label >= 0 && label < m_labelIds ? m_labels[static_cast<size_t>(label)].c_str() : "";
}

int AvocetUnitDevice::StorageIndex() const
{
    return GetLibraryStorage() < STORAGES ? GetLibraryStorage() : STORAGE_USER;
}

int AvocetUnitDevice::TypeIndex() const
{
    return GetLibraryPresetType() < PRESET_TYPES ? GetLibraryPresetType() : 0;
}

int32_t AvocetUnitDevice::GetSelectedBank()
{
    return m_bank[StorageIndex()][TypeIndex()];
}

int32_t AvocetUnitDevice::GetSelectedGroup()
{
    return m_group[StorageIndex()][TypeIndex()];
}

void AvocetUnitDevice::SetSelectedGroup(int32_t group)
{
    m_group[StorageIndex()][TypeIndex()] = static_cast<uint8_t>(group);
}

uint16_t AvocetUnitDevice::GetSelectedPreset()
{
    // The modulus keeps an eight-bit bank inside the table, so bank 200 uses entry 72; the setter
    // does the same, and both reach the same entry.
    return m_preset[StorageIndex()][TypeIndex()][GetSelectedBank() % BANKS];
}

void AvocetUnitDevice::SetSelectedPreset(uint16_t number)
{
    m_preset[StorageIndex()][TypeIndex()][GetSelectedBank() % BANKS] = number;
}

void AvocetUnitDevice::SetEnginePage(int engine, AvocetEnginePage* page)
{
    if (engine >= 0 && engine < ENGINES)
        m_enginePages[static_cast<size_t>(engine)] = page;
}

AvocetEnginePage* AvocetUnitDevice::GetEnginePage(int engine) const
{
    return engine >= 0 && engine < ENGINES ? m_enginePages[static_cast<size_t>(engine)] : nullptr;
}

AlgoBall* AvocetUnitDevice::GetEditor(int32_t engine)
{
    AvocetEnginePage* page = GetEnginePage(engine);
    // Null for an engine outside 0 to 3 or without a registered page, so callers must test the
    // result.
    return page ? page->GetEditor() : nullptr;
}

const char* AvocetUnitDevice::GetEmptyEngineText(int32_t algorithm)
{
    return algorithm == 0 || algorithm == 1 ? "Bypassed" : "Empty";
}
