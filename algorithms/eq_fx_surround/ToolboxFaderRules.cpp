/*
 * Answers, from an id and a configuration alone, what becomes of a fader. Check tries its switch
 * first, then the ranges 31..40 and 56..59, and keeps whatever is left. Down-mix levels go through
 * FollowFormat, which looks up the current format's id in a table and compares it with the fader's
 * own. IsChecked has to name the same ids that Check has a rule for.
 */
#include "algorithms/eq_fx_surround/ToolboxFaderRules.h"

namespace {

using O = ToolboxFaderOutcome;

constexpr O Keep()
{
    return O{O::KEEP, -1};
}
constexpr O Drop()
{
    return O{O::DROP, -1};
}
constexpr O MoveTo(int32_t id)
{
    return O{O::MOVE, id};
}
constexpr O KeepIf(bool keep)
{
    return keep ? Keep() : Drop();
}

// A down-mix level by output format 0..3: the same level of each format (-1: none, the fader drops).
struct MixLevel {
    int32_t byFormat[4];
};
// "From SL / SR" of LCRS, stereo and mono; "From L / R" and "From Center" of stereo and mono.
constexpr MixLevel kSurroundFeeds{{-1, 44, 51, 54}};
constexpr MixLevel kFrontFeeds{{-1, -1, 49, 52}};
constexpr MixLevel kCenterFeeds{{-1, -1, 50, 53}};

O FollowFormat(int32_t id, const MixLevel& level, int32_t format)
{
    // Tested before the array read, so a format outside 0..3 drops the fader instead of reading
    // past the table.
    if (format < 0 || format > 3 || level.byFormat[format] < 0)
        return Drop();
    const int32_t to = level.byFormat[format];
    // In format 2 id 44 finds 51 and moves; in format 1 it finds itself and stays.
    return to == id ? Keep() : MoveTo(to);
}

}  // namespace

ToolboxFaderOutcome ToolboxFaderRules::Check(int32_t id, const ToolboxConfig& c)
{
    const int32_t f = c.outputFormat;
    switch (id) {
    case 25:
    case 29:
        return KeepIf(c.generatorType == 0);
    case 44:
    case 51:
    case 54:
        return FollowFormat(id, kSurroundFeeds, f);
    case 45:
        return KeepIf(f == 3);
    case 46:
        return KeepIf(f == 1 || f == 3);
    case 47:
    case 48:
        return KeepIf(f != 0);
    case 49:
    case 52:
        return FollowFormat(id, kFrontFeeds, f);
    case 50:
    case 53:
        return FollowFormat(id, kCenterFeeds, f);
    default:
        break;
    }
    if (id >= 31 && id <= 40)
        return KeepIf(c.lfeMode >= 1);
    // With refSelect 2, id 58 is kept and 56, 57 and 59 drop.
    if (c.hasRefSelect && id >= 56 && id <= 59)
        return KeepIf(c.refSelect == id - 56);
    return Keep();
}

bool ToolboxFaderRules::IsChecked(int32_t id, bool hasRefSelect)
{
    return id == 25 || id == 29 || (id >= 31 && id <= 40) || (id >= 44 && id <= 54)
           || (hasRefSelect && id >= 56 && id <= 59);
}
