/*
 * Turns constant rows into live Params and answers names, texts, ranges and list positions from
 * them. Construction sizes an id-to-row index, builds the Params and composed names by row index,
 * then publishes a table of Params by id to the base class. Queries go from id to row index to
 * row, and fall back to the base class or a neutral answer when there is no row. Conditions,
 * bounds and texts that depend on other parameters read current values through the device at each
 * call, so nothing computed from them is stored. Appending rows rebuilds only the part behind the
 * first table.
 */
#include "device/params/ParamTableGroup.h"

#include "comm/sync/ParamMirror.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamFormat.h"
#include "device/params/ParamTableCheck.h"
#include "platform/posix/SysLog.h"

#include <algorithm>
#include <cstdint>

ParamTableGroup::ParamTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows)
    : ParamTableGroup(type, group, rows, ParamSuffixRule{})
{
}

ParamTableGroup::ParamTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                                 const ParamSuffixRule& suffix, int32_t idBase)
    : ParamGroupBase(type, group), m_rows(rows), m_idBase(std::clamp(idBase, 0, PARAM_ID_LIMIT)),
      m_switchId(suffix.switchId)
{
    // The index is dense: ids 0, 3 and 7 need 8 slots, five of which stay at -1. Unusable ids are
    // left out here so they cannot size the vector.
    int32_t idCount = 0;
    for (const ParamRow& row : m_rows) {
        if (row.def.id >= 0 && row.def.id < PARAM_ID_LIMIT)
            idCount = std::max(idCount, row.def.id + 1);
    }
    m_rowOfId.assign(static_cast<size_t>(idCount), -1);
    if (m_idBase != 0) {
        // AddRows hands the Params pointers into this vector, so it must be complete first and
        // must not grow afterwards. Every row gets an entry, even one skipped later, because the
        // lookup there is by row index.
        m_basedDefs.reserve(m_rows.size());
        for (const ParamRow& row : m_rows) {
            m_basedDefs.push_back(row.def);
            m_basedDefs.back().id = m_idBase + row.def.id;
        }
    }
    AddRows(m_rows, 0, suffix);
    IndexParams();
}

void ParamTableGroup::IndexParams()
{
    // The base class receives a raw pointer into this vector, so each reassignment has to be
    // followed by the SetParamTable call below.
    m_paramOfId.assign(m_rowOfId.size(), nullptr);
    for (size_t id = 0; id < m_rowOfId.size(); ++id) {
        if (m_rowOfId[id] >= 0)
            m_paramOfId[id] = m_params[static_cast<size_t>(m_rowOfId[id])].get();
    }
    SetParamTable(m_paramOfId.data(), m_idBase, static_cast<uint32_t>(m_paramOfId.size()));
}

void ParamTableGroup::AddRows(std::span<const ParamRow> rows, size_t firstIndex, const ParamSuffixRule& suffix)
{
    // Growing moves the owning pointers but not the Params, so addresses of Params already built
    // stay valid.
    m_params.resize(firstIndex + rows.size());
    m_suffixed.resize(firstIndex + rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t i = firstIndex + r;
        const ParamRow& row = rows[r];
        // Checked tables never get here; an unchecked one keeps the first row of an id.
        if (row.def.id < 0 || row.def.id >= PARAM_ID_LIMIT || m_rowOfId[static_cast<size_t>(row.def.id)] >= 0) {
            SysLog::Write("ERROR: ParamTableGroup::ParamTableGroup(): row %zu of group %u/%u has the unusable id %d",
                          i, static_cast<unsigned>(m_type), static_cast<unsigned>(m_group), static_cast<int>(row.def.id));
            // The slot at i stays null, which keeps the later rows' positions in m_params and
            // m_suffixed equal to their row indexes.
            continue;
        }
        m_rowOfId[static_cast<size_t>(row.def.id)] = static_cast<int32_t>(i);
        m_params[i] = std::make_unique<Param>(this, m_idBase != 0 ? &m_basedDefs[i] : &row.def, row.nameCount);

        // Class 0 means no suffix. A class beyond the rule's list also leaves the composed names
        // empty, so the plain name is used.
        if (row.suffix == 0 || row.suffix > suffix.classes.size())
            continue;
        const char* name = row.def.name ? row.def.name : "";
        SuffixedNames& composed = m_suffixed[i];
        // The mask has 32 bits, so classes above 32 are appended, never shifted for. With
        // prefixClasses 4, class 3 tests 4 >> 2 & 1 = 1, and its text goes in front of the name.
        const bool prefix = row.suffix <= 32 && (suffix.prefixClasses >> (row.suffix - 1) & 1u) != 0;
        const auto compose = [prefix](const char* base, const char* text) {
            return prefix ? std::string(text) + base : std::string(base) + text;
        };
        // One entry is made for each switch value, in order; a null text still takes a place,
        // because the switch's value is the position in the list.
        for (const char* text : suffix.classes[row.suffix - 1]) {
            const char* suffixText = text ? text : "";
            composed.names.push_back(compose(name, suffixText));
            if (row.def.shortName)
                composed.shortNames.push_back(compose(row.def.shortName, suffixText));
        }
    }
}

bool ParamTableGroup::AppendRows(std::span<const ParamRow> rows)
{
    // The based definitions exist only for the first table, so a group with a base cannot take
    // more rows.
    if (m_idBase != 0)
        return false;
    int32_t idCount = static_cast<int32_t>(m_rowOfId.size());
    for (const ParamRow& row : rows) {
        if (row.def.id < 0 || row.def.id >= PARAM_ID_LIMIT)
            return false;
        // All rows are tested before anything changes, so a refusal leaves the group intact.
        // GetRow also finds rows appended earlier; the address comparison lets those ids be used
        // again and refuses just the first table's.
        const ParamRow* present = GetRow(row.def.id);
        if (present && present >= m_rows.data() && present < m_rows.data() + m_rows.size())
            return false;
        idCount = std::max(idCount, row.def.id + 1);
    }
    // The appended rows' Params go: the table no longer names them.
    SetParamTable(nullptr, 0, 0);
    // The old ids must be cleared while m_added still names them, or AddRows would take a reused
    // id for a repeated one.
    for (const ParamRow& row : m_added)
        m_rowOfId[static_cast<size_t>(row.def.id)] = -1;
    // Cutting back to the first table deletes the previously appended Params and names; AddRows
    // then grows both vectors again from that position.
    m_params.resize(m_rows.size());
    m_suffixed.resize(m_rows.size());
    m_rowOfId.resize(static_cast<size_t>(idCount), -1);
    m_added = rows;
    // The empty rule means appended rows get no composed names, whatever their suffix class.
    AddRows(rows, m_rows.size(), ParamSuffixRule{});
    IndexParams();
    return true;
}

const ParamRow& ParamTableGroup::RowAt(int32_t index) const
{
    // Indexes run on across both tables: with 10 rows in the first, index 12 is m_added[2]. The
    // index must be one that m_rowOfId holds, not -1.
    const size_t i = static_cast<size_t>(index);
    return i < m_rows.size() ? m_rows[i] : m_added[i - m_rows.size()];
}

// The Params unbind their widgets as they go.
ParamTableGroup::~ParamTableGroup() = default;

const ParamRow* ParamTableGroup::GetRow(int32_t id) const
{
    // GetIdCount includes the base, so with base 100 and 8 slots the ids 100 to 107 pass and id
    // 103 reads slot 3.
    if (id < m_idBase || id >= GetIdCount())
        return nullptr;
    const int32_t index = m_rowOfId[static_cast<size_t>(id - m_idBase)];
    return index < 0 ? nullptr : &RowAt(index);
}

int32_t ParamTableGroup::RowIndexOf(const Param* param) const
{
    // Another group's Param may carry the same id, so the owner is compared before the id is
    // looked up.
    if (!param || param->GetGroup() != this)
        return -1;
    const int32_t id = param->GetId();
    return id < m_idBase || id >= GetIdCount() ? -1 : m_rowOfId[static_cast<size_t>(id - m_idBase)];
}

Param* ParamTableGroup::GetParam(int32_t id)
{
    if (id < m_idBase || id >= GetIdCount())
        return nullptr;
    const int32_t index = m_rowOfId[static_cast<size_t>(id - m_idBase)];
    return index < 0 ? nullptr : m_params[static_cast<size_t>(index)].get();
}

const ParamTableGroup::SuffixedNames* ParamTableGroup::SuffixedNamesOf(const Param* param, DeviceBaseBall* device,
                                                                       size_t& value) const
{
    const int32_t index = RowIndexOf(param);
    if (index < 0 || !device)
        return nullptr;
    const SuffixedNames& composed = m_suffixed[static_cast<size_t>(index)];
    if (composed.names.empty())
        return nullptr;
    // The switch id is passed as it stands, without the id base. A value with no composed name
    // gives null, and the caller then uses the base class's name.
    const int32_t switchValue = device->GetParamValue(m_type, m_group, m_switchId);
    if (switchValue < 0 || static_cast<size_t>(switchValue) >= composed.names.size())
        return nullptr;
    value = static_cast<size_t>(switchValue);
    return &composed;
}

const char* ParamTableGroup::GetParamName(DeviceBaseBall* device, const Param* param)
{
    size_t value = 0;
    if (const SuffixedNames* composed = SuffixedNamesOf(param, device, value))
        return composed->names[value].c_str();
    return ParamGroupBase::GetParamName(device, param);
}

const char* ParamTableGroup::GetParamShortName(DeviceBaseBall* device, const Param* param)
{
    size_t value = 0;
    // When short names exist there are as many as names, so the position checked against the names
    // fits both.
    const SuffixedNames* composed = SuffixedNamesOf(param, device, value);
    if (composed && !composed->shortNames.empty())
        return composed->shortNames[value].c_str();
    // Without a short name the (suffixed) name serves.
    return ParamGroupBase::GetParamShortName(device, param);
}

bool ParamTableGroup::Holds(DeviceBaseBall* device, std::span<const ParamCondition> when) const
{
    // All conditions must hold, and an empty list holds. For low 2, high 5 and a value of 3, a
    // plain condition passes and one marked outside fails.
    for (const ParamCondition& c : when) {
        const uint8_t group = c.ref.group == OWN_GROUP ? m_group : c.ref.group;
        const int32_t value = device->GetParamValue(m_type, group, m_idBase + c.ref.id);
        const bool inside = value >= c.low && value <= c.high;
        if (inside == c.outside)
            return false;
    }
    return true;
}

int32_t ParamTableGroup::BoundValue(DeviceBaseBall* device, const ParamBound& bound) const
{
    // A negative source id marks a constant bound; otherwise the bound's value is an offset added
    // to the source's current value.
    if (bound.from.id < 0)
        return bound.value;
    const uint8_t group = bound.from.group == OWN_GROUP ? m_group : bound.from.group;
    // The sum is made in 64 bits so that a large value plus an offset saturates at the int32_t
    // limits instead of overflowing.
    const int64_t value = static_cast<int64_t>(device->GetParamValue(m_type, group, m_idBase + bound.from.id)) + bound.value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool ParamTableGroup::RangeOf(DeviceBaseBall* device, int32_t id, int32_t& minimum, int32_t& maximum) const
{
    const ParamRow* row = GetRow(id);
    if (!row) {
        for (const ParamIdRange& range : m_unlisted) {
            // Unlisted ranges are written in table ids, so the base is taken off before comparing.
            if (id - m_idBase >= range.first && id - m_idBase <= range.last) {
                minimum = range.minimum;
                maximum = range.maximum;
                return true;
            }
        }
        return false;
    }
    minimum = row->minimum;
    maximum = row->maximum;
    if (!device)
        return true;
    for (const ParamRangeCase& range : row->rangeCases) {
        if (!Holds(device, range.when))
            continue;
        minimum = BoundValue(device, range.minimum);
        // A case that works out as 10 to 4 becomes 10 to 10, so the minimum wins.
        maximum = std::max(minimum, BoundValue(device, range.maximum));
        break;
    }
    return true;
}

std::string ParamTableGroup::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t index = RowIndexOf(param);
    if (index < 0)
        return ParamGroupBase::GetValueText(device, param, value);
    const ParamRow& row = RowAt(index);
    if (device) {
        for (const ParamTextCase& texts : row.textCases) {
            if (!Holds(device, texts.when))
                continue;
            // A case that holds but has no label for this value does not end the search: later
            // cases are tried, and then the row's format.
            for (const ParamValueLabel& label : texts.labels) {
                if (label.text && label.value == value)
                    return label.text;
            }
        }
    }
    // Without a device the read values are 0.
    constexpr size_t MAX_READS = 4;
    int32_t reads[MAX_READS] = {};
    // A row may list more reads than the array holds; those after the fourth are ignored.
    const size_t readCount = std::min(row.reads.size(), MAX_READS);
    for (size_t k = 0; device && k < readCount; ++k) {
        const ParamRef& ref = row.reads[k];
        reads[k] = device->GetParamValue(m_type, ref.group == OWN_GROUP ? m_group : ref.group, m_idBase + ref.id);
    }
    return ParamFormat::Format(row.format, *param, value, device ? device->GetDeviceType() : DEVICE_UNKNOWN,
                               std::span<const int32_t>(reads, readCount));
}

std::string ParamTableGroup::GetValueTextAlt(DeviceBaseBall* device, const Param* param, int32_t value)
{
    const int32_t index = RowIndexOf(param);
    if (index >= 0) {
        const ParamRow& row = RowAt(index);
        if (value >= 0 && static_cast<size_t>(value) < row.altNames.size() && row.altNames[static_cast<size_t>(value)])
            return row.altNames[static_cast<size_t>(value)];
    }
    return GetValueText(device, param, value);
}

int32_t ParamTableGroup::GetParamMin(DeviceBaseBall* device, int32_t id)
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (!RangeOf(device, id, minimum, maximum))
        return 0;
    // Both ends are fetched although one is returned, because a coupling may need to see or change
    // the pair.
    if (device)
        CoupleRange(device, id, minimum, maximum);
    return minimum;
}

int32_t ParamTableGroup::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (!RangeOf(device, id, minimum, maximum))
        return 0;
    if (device)
        CoupleRange(device, id, minimum, maximum);
    return maximum;
}

void ParamTableGroup::CoupleRange(DeviceBaseBall*, int32_t, int32_t&, int32_t&)
{
}

int32_t ParamTableGroup::GetValueCount(int32_t id)
{
    const ParamRow* row = GetRow(id);
    if (!row || row->values.empty())
        return ParamGroupBase::GetValueCount(id);
    return static_cast<int32_t>(row->values.size());
}

int32_t ParamTableGroup::ValueToIndex(int32_t id, int32_t value)
{
    const ParamRow* row = GetRow(id);
    if (!row || row->values.empty())
        return ParamGroupBase::ValueToIndex(id, value);
    const auto it = std::find(row->values.begin(), row->values.end(), value);
    // Position 0 is also the answer for the first listed value, so callers cannot tell an unlisted
    // value from it.
    return it == row->values.end() ? 0 : static_cast<int32_t>(it - row->values.begin());
}

int32_t ParamTableGroup::IndexToValue(int32_t id, int32_t index)
{
    const ParamRow* row = GetRow(id);
    if (!row || row->values.empty())
        return ParamGroupBase::IndexToValue(id, index);
    // For a list of three values, index 7 gives the last and index -1 the first; the list is known
    // not to be empty here.
    const int64_t last = static_cast<int64_t>(row->values.size()) - 1;
    return row->values[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))];
}

bool ParamTableGroup::GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId)
{
    const ParamRow* row = GetRow(id);
    // Callers can count i up from 0 until false comes back; the outputs are left untouched then.
    if (!row || i < 0 || static_cast<size_t>(i) >= row->dependants.size())
        return false;
    const ParamRef& ref = row->dependants[static_cast<size_t>(i)];
    group = ref.group == OWN_GROUP ? m_group : ref.group;
    dependantId = m_idBase + ref.id;
    return true;
}

bool ParamTableGroup::DeclareDependantsIn(ParamMirror& mirror) const
{
    bool ok = true;
    ForEachDependant([&](int32_t sourceId, uint8_t group, int32_t id) {
        // The call stands left of && so that it still runs after a failure, and the remaining
        // dependants are declared too.
        ok = mirror.AddDependant(ParamAddress{m_type, m_group, sourceId}, ParamAddress{m_type, group, id}) && ok;
    });
    return ok;
}
