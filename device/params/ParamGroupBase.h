#pragma once
#include <atomic>
#include <cstdint>
#include <string>

class DeviceBaseBall;
class Param;

// The base of every family's parameter group: one per (preset type, parameter group). A family's
// group owns one Param per ParamDef row. The device ball is passed where a result depends on the
// current values of other parameters. UI thread only.
class ParamGroupBase {
public:
    ParamGroupBase(uint8_t type, uint8_t group) : m_type(type), m_group(group) { NewGeneration(); }
    virtual ~ParamGroupBase() { NewGeneration(); }
    ParamGroupBase(const ParamGroupBase&) = delete;
    ParamGroupBase& operator=(const ParamGroupBase&) = delete;

    // Null for an unknown id.
    virtual Param* GetParam(int32_t id) = 0;
    // What GetParam(id) gives, read from the group's table of Params by id where it keeps one
    // (SetParamTable) and holds one there, so that a walk over many ids makes no call for each.
    Param* FindParam(int32_t id)
    {
        const uint32_t at = static_cast<uint32_t>(id) - static_cast<uint32_t>(m_tableFirst);
        if (at < m_tableCount) {
            if (Param* param = m_table[at])
                return param;
        }
        return GetParam(id);
    }
    // The table's entries from id `first` on, for a walk over a run of ids: row[k] is the entry
    // of id first + k for k below the count returned (0, row null, when the table does not hold
    // `first`). An entry may be null, where FindParam asks GetParam. Valid while the table is.
    uint32_t TableFrom(int32_t first, Param* const*& row) const
    {
        const uint32_t at = static_cast<uint32_t>(first) - static_cast<uint32_t>(m_tableFirst);
        if (at >= m_tableCount) {
            row = nullptr;
            return 0;
        }
        row = m_table + at;
        return m_tableCount - at;
    }
    // Never null.
    virtual const char* GetParamName(DeviceBaseBall* device, const Param* param);
    virtual const char* GetParamShortName(DeviceBaseBall* device, const Param* param);
    virtual std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value);
    virtual std::string GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value);
    virtual int32_t GetParamMin(DeviceBaseBall* device, int32_t id) = 0;
    virtual int32_t GetParamMax(DeviceBaseBall* device, int32_t id) = 0;
    // n > 0: the parameter is a list of n values, worked in list positions 0..n-1; -1: no list.
    virtual int32_t GetValueCount(int32_t id);
    virtual int32_t ValueToIndex(int32_t id, int32_t value);
    virtual int32_t IndexToValue(int32_t id, int32_t index);
    // For i = 0, 1, ...: the parameters whose value narrows this one's range; false past the last.
    virtual bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependsOnId);

    // The device's value of `id` held to the parameter's range, as a value field shows it: a preset
    // may carry a word outside the range. An inverted range holds nothing.
    int32_t GetShownValue(DeviceBaseBall* device, int32_t id);
    // The same through the device's group of (type, group); the raw value where it has none.
    static int32_t ShownValue(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id);

    // Moves on whenever any group is made or destroyed: a group found before is still the one a
    // device ball's GetParamGroup gives while this is unchanged.
    static uint32_t Generation() { return s_generation.load(std::memory_order_relaxed); }

    uint8_t GetPresetType() const { return m_type; }
    uint8_t GetGroup() const { return m_group; }

protected:
    // A group whose GetParam(id) is table[id - first] for the ids first..first+count-1 wherever
    // that is not null names the table here (null: none); it stays the group's until the next
    // call, which must come before the table changes or goes.
    void SetParamTable(Param* const* table, int32_t first, uint32_t count)
    {
        m_table = table;
        m_tableFirst = first;
        m_tableCount = table ? count : 0;
    }

    uint8_t m_type;
    uint8_t m_group;

private:
    Param* const* m_table = nullptr;
    int32_t m_tableFirst = 0;
    uint32_t m_tableCount = 0;
    static void NewGeneration() { s_generation.fetch_add(1, std::memory_order_relaxed); }

    static inline std::atomic<uint32_t> s_generation{0};
};
