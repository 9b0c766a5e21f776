/*
 * Pins the static tables that EqGraphBall offers for a dB axis: label texts and pixel tops by size
 * and zoom, the factor of a zoom, and the grid rows of both sizes. Nothing is drawn; the static
 * functions are called directly and compared with literal values.
 */
#include "algorithms/eq_fx_surround/EqGraphBall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EqGraphBallTestLocal {

// The dB scale's rows by size and zoom, and the response factor of each zoom.
TEST(EqGraphScale, LabelRowsFollowTheZoom)
{
    const struct {
        bool large;
        int32_t zoom;
        std::vector<std::string> texts;
        // A label shows its zoom 0 value divided by this factor: the large scale's top 24 becomes
        // 12 at factor 2 and 6 at factor 4. Rows with no text keep their place, so the tops don't
        // depend on the zoom.
        int32_t factor;
    } cases[] = {
        {false, 0, {"+", "15", "12", "9", "6", "3", "0", "3", "6", "9", "12", "15"}, 1},
        {false, 1, {"+", "", "6", "", "3", "", "0", "", "3", "", "6", ""}, 2},
        {false, 2, {"+", "", "3", "", "", "", "0", "", "", "", "3", " "}, 4},
        {true, 0, {"+", "24", "18", "12", "6", "0", "6", "12", "18", "24", "-"}, 1},
        {true, 1, {"+", "12", "9", "6", "3", "0", "3", "6", "9", "12", "-"}, 2},
        {true, 2, {"+", "6", "", "3", "", "0", "", "3", "", "6", "-"}, 4},
        {false, 7, {"+", "15", "12", "9", "6", "3", "0", "3", "6", "9", "12", "15"}, 1},
    };
    // Zoom 7 lies past the zooms 0 to 2 and must read like zoom 0, with factor 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.large ? "large" : "small") << " zoom " << c.zoom);
        std::vector<std::string> texts;
        std::vector<int32_t> tops;
        for (const EqGraphBall::ScaleLabel& label : EqGraphBall::DbLabels(c.large, c.zoom)) {
            texts.emplace_back(label.text);
            tops.push_back(label.top);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(EqGraphBall::ZoomFactor(c.zoom), c.factor);
        // Small: 15 pixels apart from 2. Large: 0, then 30 apart from 12, the last 15 below its neighbour.
        for (size_t i = 0; i < tops.size(); ++i) {
            // Worked tops: small label 11 is at 2 + 15 * 11 = 167; large label 9 is at 12 + 30 * 8
            // = 252, and label 10 at 252 + 15 = 267.
            const int32_t expected = !c.large ? 2 + 15 * static_cast<int32_t>(i)
                                     : i == 0 ? 0
                                     : i == 10 ? 267
                                               : 12 + 30 * static_cast<int32_t>(i - 1);
            EXPECT_EQ(tops[i], expected) << "label " << i;
        }
    }
    // The begin and end come from two separate calls, so DbGridRows has to return the same storage
    // both times. The rows are 30 apart, 5 below the top of every second label: 7 for label 0 at
    // 2, 37 for label 2 at 32.
    EXPECT_EQ(std::vector<int32_t>(EqGraphBall::DbGridRows(false).begin(), EqGraphBall::DbGridRows(false).end()),
              (std::vector<int32_t>{7, 37, 67, 97, 127, 157}));
    EXPECT_EQ(std::vector<int32_t>(EqGraphBall::DbGridRows(true).begin(), EqGraphBall::DbGridRows(true).end()),
              (std::vector<int32_t>{19, 79, 139, 199, 259}));
}

}  // namespace EqGraphBallTestLocal
