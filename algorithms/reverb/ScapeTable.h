#pragma once
#include "algorithms/reverb/ScapeMaps.h"

#include <cstdint>
#include <iterator>
#include <string>

// The room-position reverbs' constant table: 47 named source positions around a listener and the
// eleven rooms of the Location Type parameter (decay maximum, listening positions, and for each
// listening position a surround and a front availability map). Any thread: it only reads constants.
class ScapeTable {
public:
    static constexpr int32_t POSITIONS = scapemaps::POSITIONS;
    static constexpr int32_t ROOMS = static_cast<int32_t>(std::size(scapemaps::kRooms));
    static constexpr int32_t FIRST_FRONT = 8;
    static constexpr int32_t LAST_FRONT = 40;
    static constexpr int32_t SURROUND = 0;
    static constexpr int32_t FRONT = 1;
    static constexpr int32_t NO_POSITION = -1;

    using Map = scapemaps::Map;
    using Room = scapemaps::Room;

    // Null for a Location Type that names no room.
    static const Room* GetScapeRoom(int32_t locationType);
    // The map of the room's listening position `listening` (the last one when beyond the room's
    // count) in `column`; null when the room or the column does not exist.
    static const Map* SelectMap(int32_t locationType, int32_t listening, int32_t column);
    // The nearest position that `map` has, searching the same angle first, then across the centre;
    // NO_POSITION when there is none, or for a null map or a position outside 0..46.
    static int32_t FindNearestScapePosition(int32_t position, const Map* map);
    // The name of where a source at `position` really sits in `map`, or "Invalid".
    static std::string PositionText(int32_t position, const Map* map);

    // 0 near, 1 middle (three-distance angles only), 2 far; the last class of the angle is its far one.
    static int32_t DistanceClass(int32_t position);
    // Degrees from straight ahead, positive to the right; 0 outside 0..46.
    static int32_t Angle(int32_t position);
    // Null outside 0..46.
    static const char* PositionName(int32_t position);
    static bool Has(const Map& map, int32_t position);
};
