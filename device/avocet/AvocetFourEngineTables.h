#pragma once
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"

// The numbering the units of four engines (two processing, two loudness meters) share in their
// current firmware, and the layout one older firmware numbers its status words by: the router
// module 16 words shorter, the modules after it 16 ids lower. The families list these among their
// own layouts.
namespace avocet4 {

inline constexpr AvocetIdModule kControlModules[] = {
    {0, 10}, {11, 57}, {58, 77}, {78, 114}, {115, 191}, {192, 254},
    {255, 317}, {318, 455}, {456, 593}, {594, 610}, {611, 811},
};
inline constexpr AvocetIdModule kShortRouterStatusModules[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2127}, {2128, 2533},
    {2534, 2939}, {2940, 3291}, {3292, 3643}, {3644, 3760},
};
inline constexpr AvocetIdModule kStatusModules[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2143}, {2144, 2549},
    {2550, 2955}, {2956, 3307}, {3308, 3659}, {3660, 3776},
};
inline constexpr AvocetIdLayout kControl{0, 811, kControlModules};
inline constexpr AvocetIdLayout kShortRouterStatus{2000, 3760, kShortRouterStatusModules};
inline constexpr AvocetIdLayout kStatus{2000, 3776, kStatusModules};

static_assert(AvocetModulesContiguous(kControlModules, 0, 811)
              && AvocetModulesContiguous(kShortRouterStatusModules, 2000, 3760)
              && AvocetModulesContiguous(kStatusModules, 2000, 3776));

inline constexpr int32_t STATUS_FIRST = 2000;
inline constexpr int32_t STATUS_LAST = 3776;
inline constexpr uint32_t CONTROL_ADDRESS = 0x1000;
inline constexpr uint32_t CONTROL_BYTES = 812 * 4;
inline constexpr uint32_t STATUS_ADDRESS = 0x2000;
inline constexpr uint32_t STATUS_BYTES = 1777 * 4;

// Program preset types 1..6 as the unit's preset types (scene, routing, processing, metering),
// and the engine selector of each.
inline constexpr int32_t kUnitTypes[] = {0, 1, 2, 2, 3, 3};
inline constexpr int32_t kEngineSelectors[] = {0, 0, 0, 1, 0, 1};
inline constexpr int32_t DIRECTORY_TYPES = 4;
// The status ranges whose read replies are stored as blocks: the loudness-meter and processing modules.
inline constexpr AvocetIdModule kBlockRanges[] = {{2144, 2549}, {2550, 2955}, {2956, 3307}, {3308, 3659}};

// The first status id of each loudness-meter module, whose radar history the link reads.
inline constexpr int32_t kHistoryModules[] = {2144, 2550};
// The program preset types the GPI lock covers.
inline constexpr int32_t LOCKED_FIRST = 1;
inline constexpr int32_t LOCKED_LAST = 6;

inline constexpr int32_t QUIET = -1200;        // a loudness word with nothing measured yet
inline constexpr int32_t NO_HISTORY = -10000;  // a radar position not measured

// The meter kinds in the program's status numbering: 0 unit status, 1 I/O status, 2 router,
// 3 and 4 processing instances, 5 and 6 loudness-meter instances.
inline constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {2023, 51, 50, 0, 1, 0, 0, -1, 1, 0},
    {2074, 26, 25, 0, 1, 0, 0, -1, 1, 0},
    {2100, 44, 42, 42, 1, 0, 0, -1, 1, 42},
    {2956, 352, 351, 16, 17, 50, 0, -1, 1, 16},
    {3308, 352, 351, 16, 17, 50, 0, -1, 1, 16},
    {2144, 406, 405, 8, 9, 43, QUIET, 12, 1, 8},
    {2550, 406, 405, 8, 9, 43, QUIET, 12, 1, 8},
};
// The loudness words 9..14 and the radar history (360 positions from 46, the word before it 44).
inline constexpr AvocetMeterFill kMeterFills[] = {
    {5, 9, 11, QUIET}, {5, 12, 12, 0}, {5, 13, 14, QUIET}, {5, 44, 44, 0}, {5, 46, 405, NO_HISTORY},
    {6, 9, 11, QUIET}, {6, 12, 12, 0}, {6, 13, 14, QUIET}, {6, 44, 44, 0}, {6, 46, 405, NO_HISTORY},
};

}  // namespace avocet4
