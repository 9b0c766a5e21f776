#pragma once
#include "device/AlgoTableBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PagePlace.h"

// The pages the Dolomite and Emerald editors share (their ids 0..30 are the same), in tab order
// Main, Center, Surround, Delay, Output; the band buttons, contour views, bypass switches and the
// mute/solo matrix are added by AlgoUpmixBall.
inline constexpr PagePlace kUpmixInputTrim[] = {Field({10, 35, 110}, 0), Field({127, 35, 110}, 1)};
inline constexpr PagePlace kUpmixLrProcessing[] = {Field({10, 35, 110}, 9)};
inline constexpr PagePlace kUpmixLfe[] = {Field({10, 35, 110}, 10), Field({127, 35, 110}, 11)};
inline constexpr AlgoPanel kUpmixMainPanels[] = {
    {{10, 65, 0, 105}, "Input Trim", kUpmixInputTrim},
    {{10, 168, 0, 105}, "L/R Processing", kUpmixLrProcessing},
    {{10, 270, 0, 105}, "LFE Processing", kUpmixLfe},
};
inline constexpr PagePlace kUpmixCenter[] = {Field({10, 35, 110}, 12), Field({127, 35, 110}, 13)};
inline constexpr AlgoPanel kUpmixCenterPanels[] = {{{10, 10, 0, 180}, "Center", kUpmixCenter}};
inline constexpr PagePlace kUpmixSurround[] = {
    Field({10, 35, 110}, 14), Field({127, 35, 110}, 15), Field({10, 95, 110}, 16), Field({127, 95, 110}, 17),
    Field({244, 95, 110}, 18),
};
inline constexpr AlgoPanel kUpmixSurroundPanels[] = {{{10, 10, 0, 180}, "Surround", kUpmixSurround}};
// First rows L, C, R; second rows SL, LFE, SR.
inline constexpr PagePlace kUpmixDelays[] = {
    Field({10, 35, 110}, 19), Field({127, 35, 110}, 21), Field({244, 35, 110}, 20),
    Field({10, 95, 110}, 23), Field({127, 95, 110}, 22), Field({244, 95, 110}, 24),
};
inline constexpr PagePlace kUpmixFineDelays[] = {
    Field({10, 35, 110}, 25), Field({127, 35, 110}, 27), Field({244, 35, 110}, 26),
    Field({10, 95, 110}, 29), Field({127, 95, 110}, 28), Field({244, 95, 110}, 30),
};
inline constexpr AlgoPanel kUpmixDelayPanels[] = {
    {{10, 10, 0, PANEL_HALF}, "Output Delay", kUpmixDelays},
    {{10, PANEL_BELOW + 7, 0, 0}, "Fine Adjust Output Delay", kUpmixFineDelays},
};
inline constexpr PagePlace kUpmixLevels[] = {
    Field({10, 35, 83}, 2), Field({98, 35, 83}, 4), Field({186, 35, 83}, 3), Field({274, 35, 83}, 8),
    Field({10, 95, 83}, 6), Field({98, 95, 83}, 5), Field({186, 95, 83}, 7),
};
// The first panel holds the mute/solo matrix.
inline constexpr AlgoPanel kUpmixOutputPanels[] = {
    {{10, 10, 0, PANEL_HALF}, nullptr, {}},
    {{10, PANEL_BELOW + 7, 0, 0}, "Output Levels", kUpmixLevels},
};

inline constexpr AlgoPage kUpmixMainPage{"Main", nullptr, true, kUpmixMainPanels, 235};
inline constexpr AlgoPage kUpmixCenterPage{"Center", nullptr, false, kUpmixCenterPanels};
inline constexpr AlgoPage kUpmixSurroundPage{"Surr.", nullptr, false, kUpmixSurroundPanels};
inline constexpr AlgoPage kUpmixDelayPage{"Delay", nullptr, false, kUpmixDelayPanels};
inline constexpr AlgoPage kUpmixOutputPage{"Output", nullptr, false, kUpmixOutputPanels};

// Fader pages 1..3: input trims and master fader, output levels, output delays.
inline constexpr FaderRow kUpmixFaderPages[] = {
    {0, 1, 8, -1, -1, -1},
    {2, 3, 4, 5, 6, 7},
    {19, 20, 21, 22, 23, 24},
};
inline constexpr int32_t kUpmixPageWidth = 375;
