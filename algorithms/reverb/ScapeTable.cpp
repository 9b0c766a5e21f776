/*
 * Answers lookups in constant room and position tables: which map applies to a room, and where a
 * wanted position ends up in that map. A caller picks a map with SelectMap;
 * FindNearestScapePosition then tries the position itself, the other distances at its angle, and
 * last a scan through the ids in one direction. Nothing is stored between calls.
 */
#include "algorithms/reverb/ScapeTable.h"

namespace {

constexpr int32_t LAST_TWO_DISTANCE_RIGHT = 7;
constexpr int32_t FIRST_TWO_DISTANCE_LEFT = 41;
constexpr int32_t FIRST_LEFT_OF_CENTRE = 24;   // scans from here on run down toward the right
constexpr int32_t LAST_POSITION = ScapeTable::POSITIONS - 1;

// Ids 0 to 7 and 41 to 46 come in pairs per angle, those between in threes.
bool IsTwoDistance(int32_t position)
{
    return position <= LAST_TWO_DISTANCE_RIGHT || position >= FIRST_TWO_DISTANCE_LEFT;
}

}  // namespace

const ScapeTable::Room* ScapeTable::GetScapeRoom(int32_t locationType)
{
    return locationType >= 0 && locationType < ROOMS ? &scapemaps::kRooms[locationType] : nullptr;
}

const ScapeTable::Map* ScapeTable::SelectMap(int32_t locationType, int32_t listening, int32_t column)
{
    const Room* room = GetScapeRoom(locationType);
    if (!room || column < SURROUND || column > FRONT)
        return nullptr;
    const int32_t last = room->listeningPositions - 1;
    // Clamps rather than fails: with three listening positions, 5 becomes 2 and -1 becomes 0.
    const int32_t l = listening > last ? last : listening < 0 ? 0 : listening;
    return &room->maps[static_cast<size_t>(l)][static_cast<size_t>(column)];
}

bool ScapeTable::Has(const Map& map, int32_t position)
{
    return position >= 0 && position < POSITIONS && map[static_cast<size_t>(position)] != scapemaps::NONE;
}

int32_t ScapeTable::DistanceClass(int32_t position)
{
    if (position < 0 || position >= POSITIONS)
        return 0;
    if (position <= LAST_TWO_DISTANCE_RIGHT)
        return position % 2;
    if (position < FIRST_TWO_DISTANCE_LEFT)
        return (position - FIRST_FRONT) % 3;
    // This block begins on an odd id, so one is taken off to make 41 near (0) and 42 far (1).
    return (position - 1) % 2;
}

int32_t ScapeTable::Angle(int32_t position)
{
    return position >= 0 && position < POSITIONS ? scapemaps::kPositionAngles[position] : 0;
}

const char* ScapeTable::PositionName(int32_t position)
{
    return position >= 0 && position < POSITIONS ? scapemaps::kPositionNames[position] : nullptr;
}

int32_t ScapeTable::FindNearestScapePosition(int32_t position, const Map* map)
{
    if (!map || position < 0 || position >= POSITIONS)
        return NO_POSITION;
    const Map& m = *map;
    if (Has(m, position))
        return position;
    const int32_t k = DistanceClass(position);
    // A slot left at NO_POSITION is harmless below, because Has rejects ids out of range.
    int32_t twins[2] = {NO_POSITION, NO_POSITION};
    // The adjacent distance is tried first: near 20 tries 21, then 22, and far 22 tries 21, then
    // 20. Middle 21 tries near 20 before far 22.
    if (IsTwoDistance(position))
        twins[0] = k == 1 ? position - 1 : position + 1;
    else if (k == 0)
        twins[0] = position + 1, twins[1] = position + 2;
    else if (k == 1)
        twins[0] = position - 1, twins[1] = position + 1;
    else
        twins[0] = position - 1, twins[1] = position - 2;
    for (const int32_t twin : twins) {
        if (Has(m, twin))
            return twin;
    }
    if (position >= FIRST_LEFT_OF_CENTRE) {
        for (int32_t p = position; p >= 1; --p) {
            if (Has(m, p))
                return p;
        }
        // The loop stops at 1, so id 0 is checked here.
        return Has(m, 0) ? 0 : NO_POSITION;
    }
    for (int32_t p = position; p < LAST_POSITION; ++p) {
        if (Has(m, p))
            return p;
    }
    return Has(m, LAST_POSITION) ? LAST_POSITION : NO_POSITION;
}

std::string ScapeTable::PositionText(int32_t position, const Map* map)
{
    // NO_POSITION has no name, so a failed search ends as "Invalid".
    const char* name = PositionName(FindNearestScapePosition(position, map));
    return name ? name : "Invalid";
}
