/*
 * Checks the arithmetic behind the routing page: how route numbers turn into fader positions and
 * back, how a route reads as text, and which bent line is drawn for it. Routes 1 to 23 are inputs,
 * 24 to 55 belong to the four engines with eight channels each, and 56 to 71 are physical outputs.
 * The position tests run both directions on the same rows, so the two conversions must stay
 * inverse to each other. The line tests build a page layout first, then compare corner points
 * worked out from its rectangles.
 */
#include "mainframe/RouteGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace RouteGeometryTestLocal {

namespace {

TEST(RouteGeometry, SourceIndexesBothWays)
{
    // The selected engine counts from 0, while the names count from 1. Positions 17 to 40 hold the
    // 24 outputs of the other three engines, closed up over the selected one. With E2 selected, E1
    // takes 17 to 24 and E3 follows at 25, although its routes start at 40, because the eight
    // routes 32 to 39 are skipped.
    const struct {
        const char* name;
        int32_t selected, route, index;
    } cases[] = {
        {"off", 1, 0, 0},
        {"physical input 1", 1, 1, 1},
        {"physical input 16", 3, 16, 16},
        {"E1 output 1 with E2 selected", 1, 24, 17},
        {"E1 output 8 with E2 selected", 1, 31, 24},
        {"E3 output 1 with E2 selected", 1, 40, 25},
        {"E4 output 8 with E2 selected", 1, 55, 40},
        {"E2 output 1 with E1 selected", 0, 32, 17},
        {"E4 output 8 with E1 selected", 0, 55, 40},
        {"E1 output 1 with E4 selected", 3, 24, 17},
        {"E3 output 8 with E4 selected", 3, 47, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteGeometry::ToSourceIndex(c.route, c.selected), c.index);
        EXPECT_EQ(RouteGeometry::FromSourceIndex(c.index, c.selected), c.route);
    }
}

TEST(RouteGeometry, EveryFaderPositionIsAnotherEnginesOutputOrAnInput)
{
    for (int32_t selected = 0; selected < 4; ++selected) {
        SCOPED_TRACE("selected engine " + std::to_string(selected));
        for (int32_t index = 0; index <= 40; ++index) {
            const int32_t route = RouteGeometry::FromSourceIndex(index, selected);
            if (index > 16) {
                // Being at least 24 must be settled before the division below, which rounds toward
                // zero: a route of 17 to 23 would give 0 and pass for E1.
                ASSERT_GE(route, 24);
                ASSERT_LE(route, 55);
                EXPECT_NE((route - 24) / 8, selected) << "index " << index << ": the engine's own output";
            }
            // Getting the same position back also proves that no two positions share a route.
            EXPECT_EQ(RouteGeometry::ToSourceIndex(route, selected), index);
        }
    }
}

TEST(RouteGeometry, DestinationIndexesBothWays)
{
    // Physical outputs 56 to 71 take positions 1 to 16. A route that is no physical output shows
    // at off, so writing that position back gives 0 and not the former route.
    const struct {
        const char* name;
        int32_t route, index, back;   // back: the route the index writes
    } cases[] = {
        {"off", 0, 0, 0},
        {"output 1", 56, 1, 56},
        {"output 16", 71, 16, 71},
        {"an engine's input sits at off", 30, 0, 0},
        {"invalid sits at off", 80, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteGeometry::ToDestinationIndex(c.route), c.index);
        EXPECT_EQ(RouteGeometry::FromDestinationIndex(c.index), c.back);
    }
    // Positions outside 0 to 16 write off instead of a route beyond the outputs.
    EXPECT_EQ(RouteGeometry::FromDestinationIndex(17), 0);
    EXPECT_EQ(RouteGeometry::FromDestinationIndex(-1), 0);
}

TEST(RouteGeometry, RouteTexts)
{
    // An engine route is read from the side it is used on: 24 is an output of E1 as a source and
    // an input of E1 as a destination. For 55, 31 past 24 is three engines of eight and 7 more,
    // hence E4 and channel 8.
    const struct {
        int32_t route;
        bool inputSide;
        const char* text;
    } cases[] = {
        {0, true, "Off"},         {1, true, "Input 1"},      {23, true, "Input 23"},
        {24, true, "E1 Output 1"}, {24, false, "E1 Input 1"}, {55, true, "E4 Output 8"},
        {56, false, "Output 1"},  {71, false, "Output 16"},  {72, false, "Invalid"},
        {80, true, "Invalid"},    {255, false, "Invalid"},   {-3, true, "Invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.route) + (c.inputSide ? " source" : " destination"));
        EXPECT_EQ(RouteGeometry::RouteText(c.route, c.inputSide), c.text);
    }
}

// The routing page's layout on a 580 x 378 page: input block 10..140, engines at 186..404, outputs 450..580.
// A compact page (the device ball's 376-pixel pages) puts the engine blocks 71 apart, 68 high.
RouteGeometry::Layout PageLayout(int engines, int32_t step = 88, int32_t height = 80)
{
    RouteGeometry::Layout layout;
    layout.inputBlock = UiRect(10, 30, 140, 315);
    layout.outputBlock = UiRect(450, 30, 580, 315);
    layout.engineStep = step;
    layout.engineHeight = height;
    // Blocks from the given count on keep their default rectangle. That is all that sets a
    // two-engine page apart from a full one, so the line functions must recognise a lacking engine
    // by it.
    for (int e = 0; e < engines; ++e)
        layout.engineBlocks[static_cast<size_t>(e)] = UiRect(186, 30 + step * e, 404, 30 + step * e + height);
    return layout;
}

// Takes just the points in use; entries of the line's arrays from count on are not compared.
std::vector<std::pair<int32_t, int32_t>> Points(const RouteGeometry::Line& line)
{
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t i = 0; i < line.count; ++i)
        points.emplace_back(line.x[static_cast<size_t>(i)], line.y[static_cast<size_t>(i)]);
    return points;
}

TEST(RouteGeometry, LineShapes)
{
    using P = std::vector<std::pair<int32_t, int32_t>>;
    // Lines end 2 pixels outside a block, such as 142 beside the input block's edge at 140.
    // Vertical parts are spread by channel in steps of 4: leftward from 176 before an engine's
    // inputs, so channel index 7 runs at 148, and rightward from 413 after its outputs, so index 2
    // runs at 421. Engine-to-engine lines cross back through a gap between blocks: at 113 between
    // 110 and 118, or at 100 between 98 and 101 on the compact page.
    const struct {
        const char* name;
        int engines;
        int32_t step;   // 88: a tall page, 71: a compact one
        bool source;   // a source route of (engine, channel), else a destination
        int32_t engine, channel, route;
        P points;      // empty: no line
    } cases[] = {
        {"input 1 to E1 input 1", 4, 88, true, 0, 0, 1,
         {{142, 43}, {176, 43}, {176, 36}, {184, 36}}},
        {"input 16 to E2 input 8: lane 7", 4, 88, true, 1, 7, 16,
         {{142, 283}, {148, 283}, {148, 180}, {184, 180}}},
        {"E1 output 3 to output 16", 4, 88, false, 0, 2, 71,
         {{406, 52}, {421, 52}, {421, 283}, {448, 283}}},
        {"E1 output 1 to E3 input 2: from above, the gap above E3", 4, 88, true, 2, 1, 24,
         {{406, 36}, {413, 36}, {413, 201}, {172, 201}, {172, 220}, {184, 220}}},
        {"E4 output 2 to E1 input 1: from below, the gap below E1", 4, 88, true, 0, 0, 49,
         {{406, 308}, {417, 308}, {417, 113}, {176, 113}, {176, 36}, {184, 36}}},
        {"E2 output 1 to E1 input 1 written as a destination", 4, 88, false, 1, 0, 24,
         {{406, 124}, {413, 124}, {413, 113}, {176, 113}, {176, 36}, {184, 36}}},
        {"E4 output 2 to E1 input 1 on a compact page: the 3-pixel gap below E1", 4, 71, true, 0, 0, 49,
         {{406, 257}, {417, 257}, {417, 100}, {176, 100}, {176, 36}, {184, 36}}},
        {"off", 4, 88, true, 0, 0, 0, {}},
        {"a physical output is no source", 4, 88, true, 0, 0, 60, {}},
        {"an input is no destination", 4, 88, false, 0, 0, 5, {}},
        {"Invalid source", 4, 88, true, 0, 0, 80, {}},
        {"Invalid destination", 4, 88, false, 3, 7, 72, {}},
        {"from an engine a Merlin lacks", 2, 88, true, 0, 0, 48, {}},
        {"on an engine a Merlin lacks", 2, 88, false, 2, 0, 56, {}},
        {"a channel past 8", 4, 88, true, 0, 8, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteGeometry::Layout layout = c.step == 88 ? PageLayout(c.engines) : PageLayout(c.engines, c.step, 68);
        RouteGeometry::Line line;
        const bool drawn = c.source ? RouteGeometry::SourceLine(layout, c.engine, c.channel, c.route, line)
                                    : RouteGeometry::DestinationLine(layout, c.engine, c.channel, c.route, line);
        // An empty point list stands for a refused line, so the return value is checked for every
        // case and the points just where a line was drawn.
        EXPECT_EQ(drawn, !c.points.empty());
        if (drawn) {
            EXPECT_EQ(Points(line), c.points);
        }
    }
}

}  // namespace

}  // namespace RouteGeometryTestLocal
