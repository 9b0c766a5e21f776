#pragma once
#include "algorithms/reverb/ScapeTable.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The rooms of a Location Type parameter, in list order (the stepping order of a field).
inline constexpr ParamValueLabel kScapeRoomPairs[] = {
    {0, "Jazz Club"}, {1, "Concert Hall"}, {4, "Vienna Hall"}, {2, "Bathroom"}, {3, "Parking Garage"},
    {5, "Living Room"}, {6, "Theater"}, {7, "Castle Hall"}, {8, "Church"}, {9, "Cinema"}, {10, "Oval Room"},
    {0, nullptr},
};
inline constexpr const char* const kScapeModTypeNames[] = {
    "Off", "Default", "Front/Rear", "Front/Rear Subtle", "Front/Rear Diffuse", "Left/Right", "Clockwise",
    "Counter Clockwise", "Chaos", "Sync",
};

// What a room-position reverb's group reads from the scape table: which ids are its room, its
// decay, its listening position and its source positions, and which id picks the map column.
struct ScapeIds {
    int32_t location;
    int32_t decay;
    int32_t listening;
    std::span<const int32_t> positions = {};
    int32_t outputMode = -1;   // -1: always the front column; else 0, 1 surround, 2 front, others none
};

// A room-position reverb's group: the table's rows, with the Master Decay and listening-position
// maxima taken from the current room (the rows' own when the room is none of the table's), list
// parameters stepped through their value/label pairs in list order, and source positions shown
// where the selected map really puts them. Range and list queries: any thread.
class ParamGroupScape : public ParamTableGroup {
public:
    ParamGroupScape(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const ScapeIds& ids);

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
    // Rows with value/label pairs: the count of their pairs; -1 for every other id.
    int32_t GetValueCount(int32_t id) override;
    // Rows with pairs: the first pair's position that holds the value, else the value itself.
    int32_t ValueToIndex(int32_t id, int32_t value) override;
    // Rows with pairs: the value of the pair at `index`, 0 past the pairs.
    int32_t IndexToValue(int32_t id, int32_t index) override;

    // The map the source positions are shown in now; null when the room or the column is none.
    const ScapeTable::Map* CurrentMap(DeviceBaseBall* device);
    const ScapeIds& Ids() const { return m_ids; }

private:
    std::span<const ParamValueLabel> PairsOf(int32_t id) const;
    bool IsPosition(int32_t id) const;

    ScapeIds m_ids;
};
