/*
 * Holds the constant tables that describe how parameter ids are divided into modules in each
 * control and status layout, and how the meter words are stored and filled. The per-version module
 * lists feed kControl and kStatus, which kIdTables bundles with the addresses and window sizes,
 * while the meter kinds and fills feed kMeterLayout. The one function, ReadCount, works out a
 * module's word count from such a layout.
 */
#include "units/kestrel/KestrelIdTables.h"

namespace kestrel {
namespace {

constexpr AvocetIdModule kControl0[] = {
    {0, 10}, {11, 57}, {58, 94}, {95, 131}, {132, 168}, {169, 219}, {220, 330}, {331, 396},
    {397, 462}, {463, 617}, {618, 1575}, {1576, 1631}, {1632, 1676}, {1677, 1693}, {1694, 1922},
};
// Module 6 is 35 words longer than in kControl0 (220 to 365 instead of 330), so each later module
// starts 35 ids higher.
constexpr AvocetIdModule kControl1[] = {
    {0, 10}, {11, 57}, {58, 94}, {95, 131}, {132, 168}, {169, 219}, {220, 365}, {366, 431},
    {432, 497}, {498, 652}, {653, 1610}, {1611, 1666}, {1667, 1711}, {1712, 1728}, {1729, 1957},
};
// Module 10 gains 20 words over kControl1, which moves the modules behind it. Entries 2 and 3
// stand in swapped id order, so the module index must not be taken for the id order.
constexpr AvocetIdModule kControl2[] = {
    {0, 10}, {11, 57}, {95, 131}, {58, 94}, {132, 168}, {169, 219}, {220, 365}, {366, 431},
    {432, 497}, {498, 652}, {653, 1630}, {1631, 1686}, {1687, 1731}, {1732, 1748}, {1749, 1977},
};
constexpr AvocetIdModule kStatus0[] = {
    {10000, 10022}, {10023, 10082}, {10083, 10118}, {10119, 10260}, {10261, 10666}, {10667, 11072},
    {11073, 11092}, {11093, 11111}, {11112, 11124}, {11125, 11137}, {11138, 11254},
};
// Module 3 gains 24 words over kStatus0, so the later ids move up by 24 and the end goes from
// 11254 to 11278.
constexpr AvocetIdModule kStatus2[] = {
    {10000, 10022}, {10023, 10082}, {10083, 10118}, {10119, 10284}, {10285, 10690}, {10691, 11096},
    {11097, 11116}, {11117, 11135}, {11136, 11148}, {11149, 11161}, {11162, 11278},
};
// Module 8 grows from 13 to 115 words, which moves the last two modules up by 102 and the end to
// 11380.
constexpr AvocetIdModule kStatus5[] = {
    {10000, 10022}, {10023, 10082}, {10083, 10118}, {10119, 10284}, {10285, 10690}, {10691, 11096},
    {11097, 11116}, {11117, 11135}, {11136, 11250}, {11251, 11263}, {11264, 11380},
};
static_assert(AvocetModulesContiguous(kControl0, 0, 1922) && AvocetModulesContiguous(kControl1, 0, 1957));
static_assert(AvocetModulesContiguous(kStatus0, STATUS_FIRST, 11254) && AvocetModulesContiguous(kStatus2, STATUS_FIRST, 11278)
              && AvocetModulesContiguous(kStatus5, STATUS_FIRST, STATUS_LAST));

constexpr AvocetIdLayout kControl[CONTROL_LAYOUTS] = {{0, 1922, kControl0}, {0, 1957, kControl1}, {0, CONTROL_LAST, kControl2}};
constexpr AvocetIdLayout kStatus[STATUS_LAYOUTS] = {
    {STATUS_FIRST, 11254, kStatus0}, {STATUS_FIRST, 11254, kStatus0}, {STATUS_FIRST, 11278, kStatus2},
    {STATUS_FIRST, 11278, kStatus2}, {STATUS_FIRST, 11278, kStatus2}, {STATUS_FIRST, STATUS_LAST, kStatus5},
};

// The reply windows are the program's tables: 1978 control and 1381 status words.
constexpr uint32_t CONTROL_BYTES = 4 * (CONTROL_LAST + 1);
// Both end ids count, hence the + 1: 11380 - 10000 + 1 gives 1381 words, or 5524 bytes.
constexpr uint32_t STATUS_BYTES = 4 * (STATUS_LAST - STATUS_FIRST + 1);

constexpr int32_t SILENT_LOUDNESS = -1200;   // a loudness word with nothing measured
constexpr int32_t NO_HISTORY = -10000;       // a radar position not measured
constexpr int32_t SILENT = -1000;

// Level meters: 0..164 take only rises with a hold, 1..164 fall. Input meters: 0..8 so, 9..18
// plain. Loudness meters: 0..8 levels, 9..43 fall back when nothing came for a while (word 12 to 0).
constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {10023, 60, 59, 0, 1, 0, 0, -1, 1, 0},
    {10083, 36, 35, 0, 1, 0, 0, -1, 1, 0},
    {10119, 166, 164, 164, 1, 0, 0, -1, 0, 164},
    {11097, 20, 18, 8, 1, 0, 0, -1, 0, 8},
    {11117, 19, 17, 0, 1, 0, 0, -1, 1, 0},
    {10285, 406, 405, 8, 9, 43, SILENT_LOUDNESS, 12, 0, 8},
    {10691, 406, 405, 8, 9, 43, SILENT_LOUDNESS, 12, 0, 8},
};
// Each entry gives a kind, its first and last word and the value for them. In kinds 5 and 6 the
// words 46 to 405 are the 360 radar positions, and word 12 takes 0 instead of a loudness.
constexpr AvocetMeterFill kMeterFills[] = {
    {3, 9, 18, SILENT}, {4, 1, 17, SILENT},
    {5, 9, 11, SILENT_LOUDNESS}, {5, 12, 12, 0}, {5, 13, 14, SILENT_LOUDNESS}, {5, 46, 405, NO_HISTORY},
    {6, 9, 11, SILENT_LOUDNESS}, {6, 12, 12, 0}, {6, 13, 14, SILENT_LOUDNESS}, {6, 46, 405, NO_HISTORY},
};

}  // namespace

int32_t ReadCount(const AvocetIdLayout& layout, int module)
{
    // The sign is tested before the cast, since a negative module would turn into a huge index; a
    // module outside the layout has 0 words.
    if (module < 0 || static_cast<size_t>(module) >= layout.modules.size())
        return 0;
    // Needs a status layout: modules 4 and 5 of a control layout would get 45 as well.
    if (module == LOUDNESS_MODULE_1 || module == LOUDNESS_MODULE_2)
        return LOUDNESS_READ_WORDS;
    const AvocetIdModule& m = layout.modules[static_cast<size_t>(module)];
    // Module 3 has 10260 - 10119 + 1 = 142 words in status layout 0 and 166 in layout 2.
    return m.last - m.first + 1;
}

// The kinds use the ids and sizes of kStatus5 but in another order: kinds 3 and 4 are its modules
// 6 and 7, kinds 5 and 6 its modules 4 and 5. A change to kStatus5 has to be made in kMeterKinds
// too.
const AvocetMeterStore::Layout kMeterLayout = {STATUS_FIRST, kMeterKinds, kMeterFills, {}, true};

const AvocetIdConverter::Tables kIdTables = {kControl, kStatus, CONTROL_HELM, STATUS_HELM, CONTROL_ADDRESS, CONTROL_BYTES,
                                             STATUS_ADDRESS, STATUS_BYTES, true};

}  // namespace kestrel
