/*
 * Looks up the display name of a preset type in one table shared by the unit families. A caller
 * first turns a row of 0 to 4 into its family's row with RowFor and then passes that row to Get
 * with the type.
 */
#include "device/avocet/AvocetPresetTypeNames.h"

#include "device/DeviceType.h"

namespace {

constexpr const char* kNames[AvocetPresetTypeNames::ROWS][AvocetPresetTypeNames::TYPES] = {
    {"System", "Scene", "Routing", "Engine", "Engine", "Meter", "Meter"},
    {"system", "scene", "routing", "engine", "engine", "meter", "meter"},
    {"System", "Scene", "Routing", "Engine 1", "Engine 2", "Meter 1", "Meter 2"},
    {"System", "Scene", "Routing", "Engine", "Engine", "Meter", "Meter"},
    {"System", "Scene", "Routing", "E1", "E2", "M1", "M2"},
    {"Studio", "Project", "Routing", "Engine", "", "", "Meter 2"},
    {"studio", "project", "routing", "engine", "", "", "meter 2"},
    {"Studio", "Project", "Routing", "Engine", "", "", "M2"},
    {"Studio", "Project", "Routing", "Engine", "", "", "M2"},
    {"Studio", "Project", "Routing", "Engine", "", "", "M2"},
    {"Studio", "Scene", "Routing", "Engine 1", "Engine 2", "Engine 3", "Engine 4"},
    {"studio", "project", "scene", "engine 1", "engine 2", "engine 3", "engine 4"},
    {"Studio", "Scene", "Routing", "Engine 1", "Engine 2", "Engine 3", "Engine 4"},
    {"Studio", "Scene", "Routing", "Engine", "Engine", "Engine", "Engine"},
    {"Studio", "Scene", "Routing", "E1", "E2", "E3", "E4"},
};

}  // namespace

const char* AvocetPresetTypeNames::Get(int row, int type)
{
    // Both indexes are checked here, so a bad row or type gives an empty text and never reads past
    // the table.
    if (row < 0 || row >= ROWS || type < 0 || type >= TYPES)
        return "";
    return kNames[row][type];
}

// The row is not checked here, so it must be 0 to 4 to stay in its block: row 2 gives 7 on Kestrel
// and 12 on Ibis, but row 5 on Kestrel would give 10, the first Ibis row.
int AvocetPresetTypeNames::RowFor(int32_t deviceType, int row)
{
    if (deviceType == DEVICE_KESTREL)
        return KESTREL_FIRST_ROW + row;
    if (deviceType == DEVICE_IBIS)
        return IBIS_FIRST_ROW + row;
    return row;
}
