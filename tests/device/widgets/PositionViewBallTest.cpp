// The position square's maps against position_map.expected, which position_map_ref.py computes
// from the formulas alone.
#include "device/widgets/PositionViewBall.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace PositionViewBallTestLocal {

TEST(PositionViewMaps, MatchTheReference)
{
    std::ifstream file(testpaths::SourceDir().string() + "/tests/device/widgets/position_map.expected");
    ASSERT_TRUE(file.good());
    constexpr int32_t E = PositionViewBall::EDGE;
    int pixels = 0, joysticks = 0, scaled = 0;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "P") {
            int32_t offset, value, back;
            in >> offset >> value >> back;
            const PositionScale scale;
            EXPECT_EQ(PositionViewBall::ValueFromOffset(offset, scale), value);
            EXPECT_EQ(PositionViewBall::OffsetFromValue(value, scale), back);
            ++pixels;
        } else if (kind == "S") {
            PositionScale scale;
            int32_t offset, value;
            in >> scale.step >> scale.minimum >> scale.maximum >> offset >> value;
            EXPECT_EQ(PositionViewBall::ValueFromOffset(offset, scale), value);
            ++scaled;
        } else if (kind == "J") {
            int32_t position, offset;
            in >> position >> offset;
            EXPECT_EQ(PositionViewBall::OffsetFromJoystick(position), offset);
            ++joysticks;
        } else {
            ADD_FAILURE() << "unknown line";
        }
    }
    EXPECT_EQ(pixels, E);
    EXPECT_GT(scaled, 0);
    EXPECT_GT(joysticks, 0);

    // Offsets outside the square are held to its edges.
    const PositionScale scale;
    EXPECT_EQ(PositionViewBall::ValueFromOffset(-50, scale), -8192);
    EXPECT_EQ(PositionViewBall::ValueFromOffset(E + 50, scale), 8191);
    // The square centred in the whole width, or right of the joystick's strip.
    EXPECT_EQ(PositionViewBall::SquareLeft(340, false), 39);
    EXPECT_EQ(PositionViewBall::SquareLeft(340, true), 69);
    EXPECT_EQ(PositionViewBall::SquareLeft(321, true) - PositionViewBall::SquareLeft(321, false), 30);
}

}  // namespace PositionViewBallTestLocal
