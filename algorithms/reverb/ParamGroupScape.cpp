/*
 * Adds room-dependent behaviour to a plain parameter table: maxima that follow the selected room,
 * position texts taken from a map, and conversion between listed values and their indices.
 * Subclasses say through ScapeIds which of their ids play which role, and the current room,
 * listening position and output mode are read from the device at each query, so nothing is cached
 * here.
 */
#include "algorithms/reverb/ParamGroupScape.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"

#include <algorithm>

namespace {

// Modes 0 and 1 use the surround map, 2 the front map.
constexpr int32_t MODE_SURROUND_LAST = 1;
constexpr int32_t MODE_STEREO = 2;

}  // namespace

ParamGroupScape::ParamGroupScape(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const ScapeIds& ids)
    : ParamTableGroup(type, group, rows), m_ids(ids)
{
}

// Drops the last label, which only terminates the list. Empty for an unknown id, a row without
// labels or one that is not discrete.
std::span<const ParamValueLabel> ParamGroupScape::PairsOf(int32_t id) const
{
    const ParamRow* row = GetRow(id);
    if (!row || row->labels.empty() || !row->def.discrete)
        return {};
    return row->labels.first(row->labels.size() - 1);
}

bool ParamGroupScape::IsPosition(int32_t id) const
{
    return std::find(m_ids.positions.begin(), m_ids.positions.end(), id) != m_ids.positions.end();
}

// A negative outputMode id means the group has no such parameter, and the front map is used. Null
// without a device or with a mode outside 0..2.
const ScapeTable::Map* ParamGroupScape::CurrentMap(DeviceBaseBall* device)
{
    if (!device)
        return nullptr;
    int32_t column = ScapeTable::FRONT;
    if (m_ids.outputMode >= 0) {
        const int32_t mode = device->GetParamValue(m_type, m_group, m_ids.outputMode);
        if (mode < 0 || mode > MODE_STEREO)
            return nullptr;
        column = mode <= MODE_SURROUND_LAST ? ScapeTable::SURROUND : ScapeTable::FRONT;
    }
    return ScapeTable::SelectMap(device->GetParamValue(m_type, m_group, m_ids.location),
                                 device->GetParamValue(m_type, m_group, m_ids.listening), column);
}

std::string ParamGroupScape::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    if (device && param && param->GetGroup() == this && IsPosition(param->GetId()))
        return ScapeTable::PositionText(value, CurrentMap(device));
    return ParamTableGroup::GetValueText(device, param, value);
}

// Listening positions count from 0, so a room with four allows at most 3. Without a device or a
// known room the row's maximum stands.
int32_t ParamGroupScape::GetParamMax(DeviceBaseBall* device, int32_t id)
{
    if (device && (id == m_ids.decay || id == m_ids.listening)) {
        if (const ScapeTable::Room* room = ScapeTable::GetScapeRoom(device->GetParamValue(m_type, m_group, m_ids.location)))
            return id == m_ids.decay ? room->decayMaximum : room->listeningPositions - 1;
    }
    return ParamTableGroup::GetParamMax(device, id);
}

// -1 tells the caller that the parameter has no value list.
int32_t ParamGroupScape::GetValueCount(int32_t id)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    return pairs.empty() ? -1 : static_cast<int32_t>(pairs.size());
}

// A value missing from the list comes back unchanged, so the result is not always a valid index.
int32_t ParamGroupScape::ValueToIndex(int32_t id, int32_t value)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].value == value)
            return static_cast<int32_t>(i);
    }
    return value;
}

// Without a list the index is the value itself; with one, an index outside it gives 0.
int32_t ParamGroupScape::IndexToValue(int32_t id, int32_t index)
{
    const std::span<const ParamValueLabel> pairs = PairsOf(id);
    if (pairs.empty())
        return index;
    return index >= 0 && static_cast<size_t>(index) < pairs.size() ? pairs[static_cast<size_t>(index)].value : 0;
}
