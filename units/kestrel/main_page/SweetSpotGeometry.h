#pragma once
#include <cstdint>

// Where the sweet spots stand in the speaker view and where a drag moves one: a spot's position
// (-1000..1000 each way) to its button's centre, the circle the spots move in, and a drag's
// position clamped to the square, the bottom limit and the circle.
namespace kestrel {

struct ViewPoint {
    int32_t x = 0;
    int32_t y = 0;
};
constexpr int32_t SPOT_CIRCLE_CENTRE = 121;
constexpr int32_t SPOT_DRAG_LIMIT_Y = 184;   // the room drawing behind the view ends there
// A spot's position (-1000..1000 each way) to its button's centre in the view.
ViewPoint SpotCentre(int32_t x, int32_t y);
// A point of the view lies in the circle the spots move in.
bool IsInSweetSpotCircle(int32_t x, int32_t y);
// The position a drag to `point` (the pointer less the drag offset) gives: clamped to the square,
// the bottom limit and the circle.
ViewPoint DragPosition(int32_t px, int32_t py);

}  // namespace kestrel
