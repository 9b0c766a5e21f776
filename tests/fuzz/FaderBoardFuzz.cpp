// What the fader board sends, byte by byte, into a task that was never started and carries no
// firmware (so a loader request fails at once instead of waiting for the board): the frames it
// takes must leave every position, mask and state in range.
#include "comm/port/PortPathSource.h"
#include "shell/FaderTask.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PortPathSource paths;
    FaderTask task(1, paths);
    for (size_t i = 0; i < size; ++i)
        task.TakeInputByte(data[i]);
    constexpr uint8_t ALL = (1u << FADER_COUNT) - 1;
    FaderState state;
    if (task.GetFaderState(state)) {
        if ((state.moved & ~ALL) || (state.touchChanged & ~ALL) || (state.touched & ~ALL))
            __builtin_trap();
        for (uint8_t position : state.position)
            if (position > FADER_MAX)
                __builtin_trap();
    }
    if (task.GetTouchedMask() & ~ALL)
        __builtin_trap();
    int percent = -1;
    const int32_t board = task.GetUploadState(percent);
    if (board < FaderTask::FADER_BOARD_WAITING || board > FaderTask::FADER_BOARD_RUNNING)
        __builtin_trap();
    return 0;
}
