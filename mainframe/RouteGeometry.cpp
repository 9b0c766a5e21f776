/*
 * Turns route numbers into fader positions, texts and corner points, and fader positions back into
 * routes. The page asks for one line at a time: the line functions check engine and channel, pick
 * the physical or the engine case, and append corners that run from a dot into a lane chosen by
 * channel. Nothing is kept between calls, so the layout has to come with each line request.
 */
#include "mainframe/RouteGeometry.h"

#include <cstdio>

namespace {

constexpr int32_t DOT_OUTSET = 3;     // a line leaves a dot this far right of its anchor
constexpr int32_t TARGET_INSET = 2;   // and ends this far left of the target's anchor

// Eight vertical lanes right of the input block, 4 pixels apart: channel 0 runs 36 pixels out,
// channel 7 only 8, so lines into different channels do not share a lane.
int32_t InputLane(const RouteGeometry::Layout& layout, int32_t channel)
{
    return layout.inputBlock.right + 36 - 4 * channel;
}

// Lanes left of the output block: channel 0 at 37 pixels out, channel 7 at 9.
int32_t OutputLane(const RouteGeometry::Layout& layout, int32_t channel)
{
    return layout.outputBlock.left - 37 + 4 * channel;
}

}  // namespace

int32_t RouteGeometry::ToSourceIndex(int32_t route, int32_t selectedEngine)
{
    if (route >= 0 && route <= PHYSICAL_INPUTS)
        return route;
    const int64_t a = static_cast<int64_t>(route) - ENGINE_FIRST;
    // With E2 selected (1), route 24 has a = 0 and gives 9; engine 0 lies before the selected one,
    // so 8 more make 17. Route 40 gives 25 and stays there, which closes the gap left by the
    // selected engine.
    int64_t index = a % CHANNELS + CHANNELS * (a / CHANNELS) + 9;
    if (a / CHANNELS < selectedEngine)
        index += CHANNELS;
    return static_cast<int32_t>(index);
}

int32_t RouteGeometry::FromSourceIndex(int32_t index, int32_t selectedEngine)
{
    if (index <= PHYSICAL_INPUTS)
        return index;
    const int64_t a = static_cast<int64_t>(index) - 17;
    // Steps over the selected engine: with 1 selected, index 25 gives a = 8, block 1, which
    // becomes engine 2 and route 40.
    const int64_t engine = a / CHANNELS + (a / CHANNELS >= selectedEngine ? 1 : 0);
    return static_cast<int32_t>(a % CHANNELS + CHANNELS * engine + ENGINE_FIRST);
}

int32_t RouteGeometry::ToDestinationIndex(int32_t route)
{
    return route >= OUTPUT_FIRST && route <= LAST_VALID ? route - (OUTPUT_FIRST - 1) : 0;
}

int32_t RouteGeometry::FromDestinationIndex(int32_t index)
{
    return index >= 1 && index <= PHYSICAL_INPUTS ? index + (OUTPUT_FIRST - 1) : 0;
}

std::string RouteGeometry::RouteText(int32_t route, bool inputSide)
{
    char text[40];
    if (route == 0)
        return "Off";
    if (route >= 1 && route <= LAST_INPUT_ROUTE) {
        std::snprintf(text, sizeof(text), "Input %d", static_cast<int>(route));
    } else if (route >= ENGINE_FIRST && route < OUTPUT_FIRST) {
        // Route 43 is 19 past the first engine route: E3, channel 4, an output as a source and an
        // input as a destination.
        std::snprintf(text, sizeof(text), "E%d %s %d", static_cast<int>((route - ENGINE_FIRST) / CHANNELS + 1),
                      inputSide ? "Output" : "Input", static_cast<int>((route - ENGINE_FIRST) % CHANNELS + 1));
    } else if (route >= OUTPUT_FIRST && route <= LAST_VALID) {
        std::snprintf(text, sizeof(text), "Output %d", static_cast<int>(route - (OUTPUT_FIRST - 1)));
    } else {
        return "Invalid";
    }
    return text;
}

bool RouteGeometry::EngineExists(const Layout& layout, int32_t engine)
{
    return engine >= 0 && engine < ENGINES && layout.engineBlocks[static_cast<size_t>(engine)].Width() > 0;
}

void RouteGeometry::Add(Line& line, int32_t x, int32_t y)
{
    // Points past the sixth are dropped, as the arrays hold no more.
    if (line.count >= MAX_POINTS)
        return;
    line.x[static_cast<size_t>(line.count)] = x;
    line.y[static_cast<size_t>(line.count)] = y;
    ++line.count;
}

void RouteGeometry::EngineToEngine(const Layout& layout, int32_t from, int32_t fromChannel, int32_t to,
                                   int32_t toChannel, Line& line)
{
    const UiRect& source = layout.engineBlocks[static_cast<size_t>(from)];
    const UiRect& target = layout.engineBlocks[static_cast<size_t>(to)];
    const int32_t sourceY = EngineRowY(source, fromChannel);
    const int32_t targetY = EngineRowY(target, toChannel);
    // The gap below the target block, or the one above it when the line comes from higher up; 5
    // pixels above the next block's top in the 8-pixel gap of a tall page.
    const int32_t lift = (layout.engineStep - layout.engineHeight) * 5 / 8;
    // With blocks from y 30, step 88 and height 80, lift is 5; a line into engine 1 crosses at 30
    // + 176 - 5 = 201, in the gap 198..206 below it, or at 113 if it comes from higher up.
    int32_t crossing = layout.engineBlocks[0].top + (to + 1) * layout.engineStep - lift;
    if (sourceY < targetY)
        crossing -= layout.engineStep;
    line = Line{};
    Add(line, source.right - 1 + DOT_OUTSET, sourceY);
    Add(line, OutputLane(layout, fromChannel), sourceY);
    Add(line, OutputLane(layout, fromChannel), crossing);
    Add(line, InputLane(layout, toChannel), crossing);
    Add(line, InputLane(layout, toChannel), targetY);
    Add(line, target.left - TARGET_INSET, targetY);
}

// On false the line keeps its former contents, so callers must test the result before drawing.
bool RouteGeometry::SourceLine(const Layout& layout, int32_t engine, int32_t channel, int32_t route, Line& line)
{
    if (!EngineExists(layout, engine) || channel < 0 || channel >= CHANNELS)
        return false;
    const UiRect& target = layout.engineBlocks[static_cast<size_t>(engine)];
    if (route >= 1 && route <= LAST_INPUT_ROUTE) {
        const int32_t rowY = RowY(layout.inputBlock, route - 1);
        const int32_t targetY = EngineRowY(target, channel);
        line = Line{};
        Add(line, layout.inputBlock.right - 1 + DOT_OUTSET, rowY);
        Add(line, InputLane(layout, channel), rowY);
        Add(line, InputLane(layout, channel), targetY);
        Add(line, target.left - TARGET_INSET, targetY);
        return true;
    }
    if (route >= ENGINE_FIRST && route < OUTPUT_FIRST) {
        const int32_t from = (route - ENGINE_FIRST) / CHANNELS;
        if (!EngineExists(layout, from))
            return false;
        EngineToEngine(layout, from, (route - ENGINE_FIRST) % CHANNELS, engine, channel, line);
        return true;
    }
    return false;
}

// Mirrors SourceLine: here the given engine is the start, and a route to another engine makes it
// the `from` side.
bool RouteGeometry::DestinationLine(const Layout& layout, int32_t engine, int32_t channel, int32_t route, Line& line)
{
    if (!EngineExists(layout, engine) || channel < 0 || channel >= CHANNELS)
        return false;
    const UiRect& source = layout.engineBlocks[static_cast<size_t>(engine)];
    if (route >= OUTPUT_FIRST && route <= LAST_VALID) {
        const int32_t sourceY = EngineRowY(source, channel);
        const int32_t rowY = RowY(layout.outputBlock, route - OUTPUT_FIRST);
        line = Line{};
        Add(line, source.right - 1 + DOT_OUTSET, sourceY);
        Add(line, OutputLane(layout, channel), sourceY);
        Add(line, OutputLane(layout, channel), rowY);
        Add(line, layout.outputBlock.left - TARGET_INSET, rowY);
        return true;
    }
    if (route >= ENGINE_FIRST && route < OUTPUT_FIRST) {
        const int32_t to = (route - ENGINE_FIRST) / CHANNELS;
        if (!EngineExists(layout, to))
            return false;
        EngineToEngine(layout, engine, channel, to, (route - ENGINE_FIRST) % CHANNELS, line);
        return true;
    }
    return false;
}
