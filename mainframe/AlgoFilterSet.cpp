/*
 * Holds the filter's fixed tables and the set arithmetic over a caller's flag array. Nothing is
 * stored between calls, so each result depends only on the arguments. Category lists overlap,
 * which is why switching one off has to consult the others. Algorithm numbers index the flags
 * directly and unchecked, so every table entry must stay below ALGORITHMS.
 */
#include "mainframe/AlgoFilterSet.h"

#include <algorithm>

namespace {

// Every algorithm that has an editor, so each preset in the library can be filtered out.
constexpr int DISPLAY_ORDER[] = {1,  5,  13, 14, 15, 31, 33, 4,  2,  3,  22, 36, 34, 35, 49, 16, 17,
                                 18, 19, 20, 10, 12, 6,  30, 24, 23, 29, 38, 26, 37, 32, 9,  7,  40,
                                 8,  21, 27, 28, 25, 39, 41, 42, 43, 44, 46, 47, 48};
// Of the 50 numbers, 0, 11 and 45 do not appear. Adding or dropping an entry stops the build until
// this count is changed too.
static_assert(std::size(DISPLAY_ORDER) == 47);

constexpr int STEREO_REVERBS[] = {1, 5, 13, 14, 15, 31, 33, 34, 36};
constexpr int STEREO_EFFECTS[] = {10, 16, 17, 18, 19, 31, 34};
constexpr int STEREO_MASTERING[] = {5, 6, 10, 23, 24, 25, 26, 29, 30, 38, 39, 41, 47};
constexpr int SURROUND_REVERBS[] = {2, 3, 20, 22, 33, 35, 36, 49};
constexpr int SURROUND_EFFECTS[] = {12, 20, 35};
constexpr int SURROUND_MASTERING[] = {7, 8, 9, 12, 21, 22, 25, 27, 28, 32, 39, 40, 41, 42, 43, 44, 46, 48};

// The index is the category number, and the sheet's button table follows the same order, so
// reorder both together.
const std::span<const int> CATEGORY[AlgoFilterSet::CATEGORIES] = {
    STEREO_REVERBS, STEREO_EFFECTS, STEREO_MASTERING, SURROUND_REVERBS, SURROUND_EFFECTS, SURROUND_MASTERING,
};

constexpr bool Contains(std::span<const int> list, int algorithm)
{
    return std::find(list.begin(), list.end(), algorithm) != list.end();
}

// A category button must never touch an algorithm the list does not show.
constexpr bool CategoriesOffered()
{
    for (std::span<const int> list : {std::span<const int>(STEREO_REVERBS), std::span<const int>(STEREO_EFFECTS),
                                      std::span<const int>(STEREO_MASTERING), std::span<const int>(SURROUND_REVERBS),
                                      std::span<const int>(SURROUND_EFFECTS), std::span<const int>(SURROUND_MASTERING)})
        for (int a : list)
            if (!Contains(DISPLAY_ORDER, a))
                return false;
    return true;
}
static_assert(CategoriesOffered());

}  // namespace

std::span<const int> AlgoFilterSet::DisplayOrder()
{
    return DISPLAY_ORDER;
}

std::span<const int> AlgoFilterSet::Category(int category)
{
    if (category < 0 || category >= CATEGORIES)
        return {};
    return CATEGORY[category];
}

bool AlgoFilterSet::IsLatched(const Flags& flags, int category)
{
    std::span<const int> list = Category(category);
    // all_of is true for an empty range, so without this test an out-of-range category would count
    // as latched.
    if (list.empty())
        return false;
    return std::all_of(list.begin(), list.end(), [&](int a) { return flags[static_cast<size_t>(a)] != 0; });
}

void AlgoFilterSet::SetCategory(Flags& flags, int category, bool on, const std::array<bool, CATEGORIES>& latched)
{
    for (int a : Category(category)) {
        if (on) {
            flags[static_cast<size_t>(a)] = 1;
            continue;
        }
        // Example: 31 and 34 are in both STEREO_REVERBS and STEREO_EFFECTS. Switching category 1
        // off while only latched[0] is true clears 10 and 16 to 19 but keeps 31 and 34.
        bool kept = false;
        for (int other = 0; other < CATEGORIES; ++other)
            if (other != category && latched[static_cast<size_t>(other)] && Contains(CATEGORY[other], a))
                kept = true;
        if (!kept)
            flags[static_cast<size_t>(a)] = 0;
    }
}

bool AlgoFilterSet::IsOffered(int algorithm)
{
    return Contains(DISPLAY_ORDER, algorithm);
}

bool AlgoFilterSet::IsInactive(const Flags& flags)
{
    return ListedCount(flags) == static_cast<int>(std::size(DISPLAY_ORDER));
}

int AlgoFilterSet::ListedCount(const Flags& flags)
{
    int count = 0;
    // Flags 0, 11 and 45 are not looked at, so the total is at most 47.
    for (int a : DISPLAY_ORDER)
        count += flags[static_cast<size_t>(a)] != 0;
    return count;
}
