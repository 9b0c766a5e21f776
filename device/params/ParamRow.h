#pragma once
#include "device/params/ParamDef.h"
#include "device/params/ParamFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A parameter of the same preset type. OWN_GROUP stands for the group the table is built into, so
// one table can serve several groups (channels, card slots, engines).
struct ParamRef {
    uint8_t group;
    int32_t id;
};

// 255 is no group of any device: ParamAddress uses it for "no parameter".
constexpr uint8_t OWN_GROUP = 255;

// Holds while the current value of `ref` (same preset type) lies in low..high, or outside it.
struct ParamCondition {
    ParamRef ref;
    int32_t low = 0;
    int32_t high = 0;
    bool outside = false;
};

constexpr ParamCondition WhenValue(uint8_t group, int32_t id, int32_t low, int32_t high)
{
    return ParamCondition{ { group, id }, low, high, false };
}
constexpr ParamCondition WhenNot(uint8_t group, int32_t id, int32_t value)
{
    return ParamCondition{ { group, id }, value, value, true };
}

// One end of a range: a constant, or another parameter's current value plus `value`.
struct ParamBound {
    int32_t value = 0;
    ParamRef from{ OWN_GROUP, -1 };   // id -1: the constant `value`
};

constexpr ParamBound Fixed(int32_t value)
{
    return ParamBound{ value, { OWN_GROUP, -1 } };
}
constexpr ParamBound ValueOf(uint8_t group, int32_t id, int32_t offset = 0)
{
    return ParamBound{ offset, { group, id } };
}

// The range while every condition holds (none: always); a row's first case that holds wins over
// its own minimum..maximum.
struct ParamRangeCase {
    std::span<const ParamCondition> when;
    ParamBound minimum;
    ParamBound maximum;
};

// Texts that replace the row's for the values they label while every condition holds; the first
// case that holds and labels the value gives its text. Labels end with a null text.
struct ParamTextCase {
    std::span<const ParamCondition> when;
    std::span<const ParamValueLabel> labels;
};

// One parameter of a table group: its ParamDef (a Param points at `def`) and what the family's
// code would otherwise answer by id. Written with Row(...) and the builders below, checked by
// CheckParamTable when the table is built.
struct ParamRow {
    ParamDef def{};
    int32_t minimum = 0;
    int32_t maximum = 0;
    ParamFormatId format = FORMAT_VALUE;
    int32_t nameCount = 0;                       // entries of def.valueNames
    std::span<const ParamValueLabel> labels;     // def.valueLabels, closing null-text pair included
    std::span<const int32_t> values;             // device values of a list parameter, by list position
    uint8_t suffix = 0;                          // name suffix class of the group's ParamSuffixRule; 0: none
    std::span<const ParamRef> dependants;        // treated as changed when this parameter changes
    std::span<const ParamRangeCase> rangeCases;  // ranges read from current values
    std::span<const ParamTextCase> textCases;    // texts read from current values
    std::span<const char* const> altNames;       // the shorter texts of GetValueTextAlt, by value
    std::span<const ParamRef> reads;             // whose current values the format reads, in order

    constexpr ParamRow Short(const char* shortName) const
    {
        ParamRow row = *this;
        row.def.shortName = shortName;
        return row;
    }
    constexpr ParamRow Unit(const char* unit) const
    {
        ParamRow row = *this;
        row.def.unit = unit;
        return row;
    }
    // One text per value, indexed by the value itself; makes the parameter discrete.
    constexpr ParamRow Names(std::span<const char* const> names) const
    {
        ParamRow row = *this;
        row.def.valueNames = names.data();
        row.nameCount = static_cast<int32_t>(names.size());
        row.def.discrete = 1;
        return row;
    }
    // Texts for selected values; the table ends with a pair whose text is null.
    constexpr ParamRow Labels(std::span<const ParamValueLabel> labels) const
    {
        ParamRow row = *this;
        row.labels = labels;
        row.def.valueLabels = labels.empty() ? nullptr : labels.data();
        return row;
    }
    constexpr ParamRow Discrete() const
    {
        ParamRow row = *this;
        row.def.discrete = 1;
        return row;
    }
    // Clears the discrete flag that value names set: a long list worked like a continuous value.
    constexpr ParamRow Continuous() const
    {
        ParamRow row = *this;
        row.def.discrete = 0;
        return row;
    }
    // Widgets work in list positions 0..n-1; the device sees values[position].
    constexpr ParamRow List(std::span<const int32_t> values) const
    {
        ParamRow row = *this;
        row.values = values;
        return row;
    }
    constexpr ParamRow Dependants(std::span<const ParamRef> dependants) const
    {
        ParamRow row = *this;
        row.dependants = dependants;
        return row;
    }
    constexpr ParamRow Ranges(std::span<const ParamRangeCase> cases) const
    {
        ParamRow row = *this;
        row.rangeCases = cases;
        return row;
    }
    constexpr ParamRow Texts(std::span<const ParamTextCase> cases) const
    {
        ParamRow row = *this;
        row.textCases = cases;
        return row;
    }
    constexpr ParamRow AltNames(std::span<const char* const> names) const
    {
        ParamRow row = *this;
        row.altNames = names;
        return row;
    }
    // The parameters whose current values a reading format takes (FORMAT_DELAY_IN_UNIT ...); they
    // are usually this row's dependencies too, so that the text follows them.
    constexpr ParamRow Reads(std::span<const ParamRef> refs) const
    {
        ParamRow row = *this;
        row.reads = refs;
        return row;
    }
    constexpr ParamRow Suffix(uint8_t suffixClass) const
    {
        ParamRow row = *this;
        row.suffix = suffixClass;
        return row;
    }
};

// The range of ids first..last that have no row.
struct ParamIdRange {
    int32_t first;
    int32_t last;
    int32_t minimum;
    int32_t maximum;
};

// A continuous parameter `id` named `name`, minimum..maximum, its value text by `format`.
constexpr ParamRow Row(int32_t id, const char* name, int32_t minimum, int32_t maximum,
                       ParamFormatId format = FORMAT_VALUE)
{
    ParamRow row;
    row.def.id = id;
    row.def.name = name;
    row.minimum = minimum;
    row.maximum = maximum;
    row.format = format;
    return row;
}

// `rows` with each row of `changes` in the place of the row of its id: a family's table made from a
// table several families share.
template <size_t N, size_t M>
constexpr std::array<ParamRow, N> ReplaceRows(const std::array<ParamRow, N>& rows, const ParamRow (&changes)[M])
{
    std::array<ParamRow, N> out = rows;
    for (ParamRow& row : out)
        for (const ParamRow& change : changes)
            if (change.def.id == row.def.id)
                row = change;
    return out;
}
template <size_t N, size_t M>
constexpr std::array<ParamRow, N> ReplaceRows(const ParamRow (&rows)[N], const ParamRow (&changes)[M])
{
    return ReplaceRows(std::to_array(rows), changes);
}
