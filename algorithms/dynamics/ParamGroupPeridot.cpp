/*
 * Derives Peridot's rows, block and layout from Iolite's tables, so a change to a shared Iolite
 * row shows up here too. MakeTables copies the rows one by one, leaves out those that Dropped
 * names, renumbers the rest with Moved and then adds Peridot's own two rows. PeridotTables keeps
 * the result for the program's life, and both the constructor and Rows read from it.
 */
#include "algorithms/dynamics/ParamGroupPeridot.h"

#include "algorithms/dynamics/ParamGroupIolite.h"
#include "device/params/ParamTableCheck.h"

#include <array>
#include <cstddef>

namespace {

constexpr size_t ROW_COUNT = 124;
constexpr size_t MODE_DEPENDANT_COUNT = 90;
constexpr int32_t IOLITE_ALL_A = 124;
constexpr int32_t IOLITE_MEASURE = 123;

constexpr const char* const kEmphasis[] = {"Off", "50\u00b5s", "75\u00b5s", "J17"};
constexpr ParamRef kLinkDependants[] = {{OWN_GROUP, 108}, {OWN_GROUP, 109}};
// These ids are already Peridot's and do not pass through Moved: 127 and 132 are the third id of
// each All set, 125 + 2 and 130 + 2.
constexpr ParamRef kDxpDependants[] = {{OWN_GROUP, 16}, {OWN_GROUP, 21}, {OWN_GROUP, 26}, {OWN_GROUP, 31},
                                       {OWN_GROUP, 36}, {OWN_GROUP, 41}, {OWN_GROUP, 46}, {OWN_GROUP, 51},
                                       {OWN_GROUP, 56}, {OWN_GROUP, 61}, {OWN_GROUP, 127}, {OWN_GROUP, 132}};

// Iolite's soft clippers have no Peridot row.
bool Dropped(int32_t ioliteId)
{
    return ioliteId == 110 || ioliteId == 111 || ioliteId == IOLITE_MEASURE;
}

// Ids from 124 up make room for HF Offset at 124: 124 becomes 125 and 129 becomes 130, while 122
// stays. Emphasis takes 123, which the dropped measure leaves free.
int32_t Moved(int32_t ioliteId)
{
    return ioliteId >= IOLITE_ALL_A ? ioliteId + 1 : ioliteId;
}

MultibandCompBlock MakeBlock()
{
    MultibandCompBlock block = ParamGroupIolite::Block();
    block.allA = ParamGroupPeridot::ALL_A;
    block.allB = ParamGroupPeridot::ALL_B;
    return block;
}

MultibandGroupLayout MakeLayout()
{
    MultibandGroupLayout layout = ParamGroupIolite::Layout();
    layout.softClipA = -1;
    layout.softClipB = -1;
    return layout;
}

struct Tables {
    MultibandCompBlock block = MakeBlock();
    MultibandGroupLayout layout = MakeLayout();
    std::array<ParamRef, MODE_DEPENDANT_COUNT> modeDependants{};
    std::array<ParamRow, ROW_COUNT> rows{};
};

Tables MakeTables()
{
    Tables t;
    size_t n = 0;
    for (const ParamRow& iolite : ParamGroupIolite::Rows()) {
        if (Dropped(iolite.def.id))
            continue;
        ParamRow row = iolite;
        row.def.id = Moved(iolite.def.id);
        if (row.def.id == ParamGroupPeridot::CHANNEL_MODE) {
            size_t d = 0;
            // Dependants pass the same filter and shift as the rows, otherwise they would name a
            // neighbouring row.
            for (const ParamRef& ref : iolite.dependants)
                if (!Dropped(ref.id) && d < t.modeDependants.size())
                    t.modeDependants[d++] = ParamRef{ref.group, Moved(ref.id)};
            row = row.Dependants(t.modeDependants);
        } else if (row.def.id == ParamGroupPeridot::LIMIT_LINK) {
            row = row.Dependants(kLinkDependants);
        } else if (row.def.id == ParamGroupPeridot::DXP_MODE) {
            row = row.Dependants(kDxpDependants);
        }
        if (n < t.rows.size())
            t.rows[n++] = row;
    }
    // The new rows are added only when exactly two places are left: 122 copied + 2 = 124. They
    // stand at the end, not in id order.
    if (n + 2 == t.rows.size()) {
        t.rows[n++] = Row(ParamGroupPeridot::EMPHASIS, "Emphasis", 0, 3).Names(kEmphasis);
        t.rows[n++] = Row(ParamGroupPeridot::HF_OFFSET, "HF Offset", 0, 120, FORMAT_TENTH_DB_MINUS_12).Discrete();
    }
    return t;
}

const Tables& PeridotTables()
{
    static const Tables tables = MakeTables();
    return tables;
}

}  // namespace

ParamGroupPeridot::ParamGroupPeridot(uint8_t type, uint8_t group)
    : MultibandDynamicsGroup(type, group, Rows(), PeridotTables().block,
                             PeridotTables().layout)
{
}

std::span<const ParamRow> ParamGroupPeridot::Rows()
{
    return PeridotTables().rows;
}
