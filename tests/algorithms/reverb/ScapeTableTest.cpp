// The scape table against scape_table.expected, which tools/scape_table.py writes with a search of
// its own: names, rooms and the nearest position for every room, listening position, column and
// position; and what a Location Type, column or position outside the table selects.
#include "algorithms/reverb/ScapeTable.h"
#include "tests/algorithms/reverb/ScapeExpected.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScapeTableTestLocal {

namespace {

using scapeexpected::Lines;

TEST(ScapeTable, PositionsAndRoomsAsTheReference)
{
    const auto names = Lines("N");
    // The 47 rows are the positions 0 to 46. A shorter file would leave positions untested without
    // failing any comparison.
    ASSERT_EQ(names.size(), 47u);
    for (const auto& c : names) {
        SCOPED_TRACE(c[1]);
        const int32_t p = std::stoi(c[1]);
        EXPECT_EQ(ScapeTable::PositionName(p), c[2]);
        EXPECT_EQ(ScapeTable::Angle(p), std::stoi(c[3]));
        EXPECT_EQ(ScapeTable::DistanceClass(p), std::stoi(c[4]));
    }
    const auto rooms = Lines("R");
    ASSERT_EQ(rooms.size(), 11u);
    for (const auto& c : rooms) {
        SCOPED_TRACE(c[1]);
        const ScapeTable::Room* room = ScapeTable::GetScapeRoom(std::stoi(c[1]));
        // The result is null for a value without a room, so it is asserted before its members are
        // read.
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->decayMaximum, std::stoi(c[2]));
        EXPECT_EQ(room->listeningPositions, std::stoi(c[3]));
    }
}

TEST(ScapeTable, NearestPositionForEveryRoomListenerColumnAndPositionAsTheReference)
{
    const auto cases = Lines("F");
    // 11 rooms by 5 listening positions by 2 columns by 47 positions make 5170 rows. Every room is
    // asked for all five listening positions, whatever count its own row gives.
    ASSERT_EQ(cases.size(), 11u * 5 * 2 * 47);
    for (const auto& c : cases) {
        const int32_t room = std::stoi(c[1]), listening = std::stoi(c[2]), column = std::stoi(c[3]);
        const int32_t p = std::stoi(c[4]);
        SCOPED_TRACE(testing::Message() << "room " << room << " listening " << listening << " column " << column
                                        << " position " << p);
        // The lookup has two steps: room, listening position and column select a map, then the
        // position is searched in that map.
        EXPECT_EQ(ScapeTable::FindNearestScapePosition(p, ScapeTable::SelectMap(room, listening, column)),
                  std::stoi(c[5]));
    }
}

TEST(ScapeTable, ValuesOutsideTheTableSelectNothing)
{
    const ScapeTable::Map* front = ScapeTable::SelectMap(0, 0, ScapeTable::FRONT);
    ASSERT_NE(front, nullptr);
    // Each case has one wrong value. The first five pair position 24 with a bad room or column,
    // the last three pair a good map with a bad position, on both sides of the range and far past
    // it.
    const struct { const char* what; const ScapeTable::Map* map; int32_t position; } cases[] = {
        {"a room below the table", ScapeTable::SelectMap(-1, 0, ScapeTable::FRONT), 24},
        {"a room past the table", ScapeTable::SelectMap(11, 0, ScapeTable::FRONT), 24},
        {"a room far past the table", ScapeTable::SelectMap(255, 0, ScapeTable::FRONT), 24},
        {"a column past the two", ScapeTable::SelectMap(0, 0, 2), 24},
        {"a negative column", ScapeTable::SelectMap(0, 0, -1), 24},
        {"a position below 0", front, -1},
        {"a position past 46", front, 47},
        {"a position far past 46", front, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What SelectMap returned is passed on without a check, so both functions have to accept
        // the result of a failed selection.
        EXPECT_EQ(ScapeTable::FindNearestScapePosition(c.position, c.map), ScapeTable::NO_POSITION);
        EXPECT_EQ(ScapeTable::PositionText(c.position, c.map), "Invalid");
    }
    EXPECT_EQ(ScapeTable::GetScapeRoom(11), nullptr);
    EXPECT_EQ(ScapeTable::GetScapeRoom(-1), nullptr);
    // A negative listening position is the first one's.
    EXPECT_EQ(ScapeTable::SelectMap(1, -5, 0), ScapeTable::SelectMap(1, 0, 0));
    // The degree sign is UTF-8.
    EXPECT_EQ(ScapeTable::PositionText(25, front), "C 0\xC2\xB0 >");
}

}  // namespace

}  // namespace ScapeTableTestLocal
