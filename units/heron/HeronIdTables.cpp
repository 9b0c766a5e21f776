#include "units/heron/HeronIdTables.h"

#include <iterator>

namespace heron {
namespace {

constexpr AvocetIdModule kControl0[] = {
    {0, 10}, {11, 37}, {38, 57}, {58, 94}, {95, 171}, {172, 234},
    {235, 297}, {298, 415}, {416, 533}, {534, 550}, {551, 655},
};
constexpr AvocetIdModule kControl1[] = {
    {0, 10}, {11, 57}, {58, 77}, {78, 114}, {115, 191}, {192, 254},
    {255, 317}, {318, 455}, {456, 593}, {594, 610}, {611, 811},
};
constexpr AvocetIdModule kStatus0[] = {
    {656, 678}, {679, 719}, {720, 745}, {746, 773}, {774, 1179},
    {1180, 1585}, {1586, 1626}, {1627, 1667}, {1668, 1784},
};
constexpr AvocetIdModule kStatus1[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2127}, {2128, 2533},
    {2534, 2939}, {2940, 3291}, {3292, 3643}, {3644, 3760},
};
constexpr AvocetIdModule kStatus2[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2143}, {2144, 2549},
    {2550, 2955}, {2956, 3307}, {3308, 3659}, {3660, 3776},
};

// Each layout's modules follow one another without a gap, from its first id to its last.
template <size_t N>
constexpr bool Contiguous(const AvocetIdModule (&modules)[N], int32_t first, int32_t last)
{
    int32_t next = first;
    for (const AvocetIdModule& m : modules) {
        if (m.first != next || m.last < m.first)
            return false;
        next = m.last + 1;
    }
    return next == last + 1;
}
static_assert(Contiguous(kControl0, 0, 655) && Contiguous(kControl1, 0, 811));
static_assert(Contiguous(kStatus0, 656, 1784) && Contiguous(kStatus1, 2000, 3760) && Contiguous(kStatus2, 2000, 3776));
static_assert(std::size(kControl0) == CONTROL_MODULES && std::size(kControl1) == CONTROL_MODULES);
static_assert(std::size(kStatus0) == STATUS_MODULES && std::size(kStatus1) == STATUS_MODULES
              && std::size(kStatus2) == STATUS_MODULES);

constexpr AvocetIdLayout kControl[] = {{0, 655, kControl0}, {0, 811, kControl1}};
constexpr AvocetIdLayout kStatus[] = {{656, 1784, kStatus0}, {2000, 3760, kStatus1}, {2000, 3776, kStatus2}};

constexpr int32_t QUIET = -1200;   // a loudness word with nothing measured yet
constexpr int32_t NO_HISTORY = -10000;

constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {2023, 51, 50, 0, 1, 0, 0, -1},
    {2074, 26, 25, 0, 1, 0, 0, -1},
    {2100, 44, 42, 42, 1, 0, 0, -1},
    {2956, 352, 351, 16, 17, 50, 0, -1},
    {3308, 352, 351, 16, 17, 50, 0, -1},
    {2144, 406, 405, 8, 9, 43, QUIET, 12},
    {2550, 406, 405, 8, 9, 43, QUIET, 12},
};
// The loudness words 9..14 and the radar history (360 positions from 46, the word before it 44).
constexpr AvocetMeterFill kMeterFills[] = {
    {5, 9, 11, QUIET}, {5, 12, 12, 0}, {5, 13, 14, QUIET}, {5, 44, 44, 0}, {5, 46, 405, NO_HISTORY},
    {6, 9, 11, QUIET}, {6, 12, 12, 0}, {6, 13, 14, QUIET}, {6, 44, 44, 0}, {6, 46, 405, NO_HISTORY},
};
constexpr AvocetMeterRawBlock kRawBlocks[] = {{3, 3008, 3207}, {4, 3360, 3559}};

}  // namespace

const AvocetMeterStore::Layout kMeterLayout = {STATUS_FIRST, kMeterKinds, kMeterFills, kRawBlocks};

// The unit's memory: 812 control words from 0x1000, 1777 status words from 0x2000.
const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, 1, 2, 0x1000, 812 * 4, 0x2000, 1777 * 4};

}  // namespace heron
