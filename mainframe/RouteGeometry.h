#pragma once
#include "ui/UiRect.h"

#include <array>
#include <cstdint>
#include <string>

// The routing page's arithmetic: route values of the frame's routing grid, their fader positions in
// Route mode, their texts and the shapes of their lines. Pure functions; any thread.
//
// Source routes (grid 8e + c): 0 off, 1..23 physical input n, 24 + 8e' + c' output c' of engine e'.
// Destination routes (grid 32 + 8e + c): 0 off, 56..71 physical output 1..16, 24 + 8e' + c' input c'
// of engine e'. Above 71 a route is invalid.
class RouteGeometry {
public:
    static constexpr int32_t ENGINE_FIRST = 24;
    static constexpr int32_t OUTPUT_FIRST = 56;
    static constexpr int32_t LAST_VALID = 71;
    static constexpr int32_t PHYSICAL_INPUTS = 16;
    static constexpr int32_t LAST_INPUT_ROUTE = 23;
    static constexpr int32_t ENGINES = 4;
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t ROWS = 16;
    static constexpr int32_t ENGINE_STEP = 88;   // engine blocks' vertical pitch on a tall page
    static constexpr int32_t ENGINE_HEIGHT = 80;
    static constexpr int32_t MAX_POINTS = 6;

    // Fader 0 in Route mode: 0 off, 1..16 physical input, 17..40 the other engines' outputs.
    static int32_t ToSourceIndex(int32_t route, int32_t selectedEngine);
    static int32_t FromSourceIndex(int32_t index, int32_t selectedEngine);
    // Fader 5: 0 off, 1..16 physical output (routes 56..71); any other route sits at 0.
    static int32_t ToDestinationIndex(int32_t route);
    static int32_t FromDestinationIndex(int32_t index);

    // The route-info field's second line: `inputSide` for a source, else a destination.
    static std::string RouteText(int32_t route, bool inputSide);

    // Where the page put its blocks; an engine block with zero width does not exist. Engine block e
    // lies at engineBlocks[0].top + e * engineStep; lines from one engine to another cross in the
    // gaps between them.
    struct Layout {
        UiRect inputBlock;
        UiRect outputBlock;
        std::array<UiRect, ENGINES> engineBlocks{};
        int32_t engineStep = ENGINE_STEP;
        int32_t engineHeight = ENGINE_HEIGHT;
    };
    // A line as the corner points of its axis-parallel segments.
    struct Line {
        int32_t count = 0;
        std::array<int32_t, MAX_POINTS> x{};
        std::array<int32_t, MAX_POINTS> y{};
    };

    // Anchors of the connection dots.
    static int32_t RowY(const UiRect& block, int32_t row) { return block.top + 13 + 16 * row; }
    static int32_t EngineRowY(const UiRect& block, int32_t channel) { return block.top + 6 + 8 * channel; }

    // The line of engine `engine`'s input `channel` from its source `route`; false when it draws
    // nothing (off, invalid, a missing engine).
    static bool SourceLine(const Layout& layout, int32_t engine, int32_t channel, int32_t route, Line& line);
    // The line of engine `engine`'s output `channel` to its destination `route`.
    static bool DestinationLine(const Layout& layout, int32_t engine, int32_t channel, int32_t route, Line& line);

private:
    static bool EngineExists(const Layout& layout, int32_t engine);
    static void Add(Line& line, int32_t x, int32_t y);
    static void EngineToEngine(const Layout& layout, int32_t from, int32_t fromChannel, int32_t to, int32_t toChannel,
                               Line& line);
};
