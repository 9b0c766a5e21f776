#include "units/kestrel/speaker_sets/SpeakerGrid.h"

#include "units/kestrel/KestrelChannels.h"

namespace {

constexpr int32_t MAX_CHANNELS = 8;
constexpr SpeakerGrid::Cell NONE{-1, -1};

// By format, then channel; {-1, -1} past the format's channels.
constexpr SpeakerGrid::Cell kCells[kestrel::SET_FORMATS][MAX_CHANNELS] = {
    // Mono: C
    {{1, 0}, NONE, NONE, NONE, NONE, NONE, NONE, NONE},
    // Stereo: L R
    {{0, 0}, {1, 0}, NONE, NONE, NONE, NONE, NONE, NONE},
    // 2.1: L R Sub
    {{0, 0}, {1, 0}, {2, 0}, NONE, NONE, NONE, NONE, NONE},
    // 2.2: L R SbL SbR
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}, NONE, NONE, NONE, NONE},
    // 5.1: L R C Sub BL BR
    {{0, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 1}, NONE, NONE},
    // 5.2: L R C SbL SbR BL BR
    {{0, 0}, {2, 0}, {1, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}, NONE},
    // 7.1: L R C Sub BL BR SL SR
    {{0, 0}, {2, 0}, {1, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 1}, {2, 1}},
};

}   // namespace

bool SpeakerGrid::CellOf(int32_t format, int32_t channel, Cell& cell)
{
    if (format < 0 || format >= kestrel::SET_FORMATS || channel < 0 || channel >= MAX_CHANNELS)
        return false;
    const Cell found = kCells[format][channel];
    if (found == NONE)
        return false;
    cell = found;
    return true;
}

bool SpeakerGrid::PlaceOf(const Pitch& pitch, int32_t format, int32_t channel, Point& at)
{
    Cell cell;
    if (!CellOf(format, channel, cell))
        return false;
    at = {pitch.x + pitch.dx * cell.column, pitch.y + pitch.dy * cell.row};
    return true;
}
