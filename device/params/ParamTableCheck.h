#pragma once
#include "device/params/ParamRow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Ids index dense vectors (the group's, the mirror's changed maps); a check of a table whose ids
// reach 16383 stays within clang's default constant-evaluation step limit.
constexpr int32_t PARAM_ID_LIMIT = 16384;

// What is wrong with a parameter table; the check reports the first faulty row, in row order.
enum class ParamTableFault : uint8_t {
    NONE,
    ID_NEGATIVE,           // a negative id would end a ParamDef table early
    ID_TOO_LARGE,          // PARAM_ID_LIMIT or above
    ID_REPEATED,           // the id of an earlier row
    RANGE_REVERSED,        // minimum above maximum
    NAMES_SHORT,           // value names do not cover minimum..maximum (FormatValue indexes them by value)
    LABELS_UNENDED,        // the value labels do not end with a null text
    LIST_EMPTY,            // a value list without values
    LIST_OUTSIDE_RANGE,    // a list value outside minimum..maximum
    DEPENDANT_UNKNOWN,     // a dependant in the table's own group that no row has
};

// The first fault of `rows` and, when `faultRow` is given, the index of the row that has it.
// Dependants in OWN_GROUP, or in `group` when the table's group is given, must name a row's id.
constexpr ParamTableFault FindParamTableFault(std::span<const ParamRow> rows, uint8_t group = OWN_GROUP,
                                              size_t* faultRow = nullptr)
{
    // The first row of each id, by id: repeated ids and dependants cost one pass, so tables of
    // hundreds of rows stay well inside the compilers' constant-evaluation step limits.
    constexpr size_t NO_ROW = SIZE_MAX;
    int32_t idCount = 0;
    for (const ParamRow& row : rows) {
        if (row.def.id >= 0 && row.def.id < PARAM_ID_LIMIT)
            idCount = std::max(idCount, row.def.id + 1);
    }
    std::vector<size_t> firstRow(static_cast<size_t>(idCount), NO_ROW);
    std::vector<char> repeated(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t id = rows[i].def.id;
        if (id < 0 || id >= PARAM_ID_LIMIT)
            continue;
        if (firstRow[static_cast<size_t>(id)] != NO_ROW)
            repeated[i] = 1;
        else
            firstRow[static_cast<size_t>(id)] = i;
    }
    const auto hasId = [&firstRow, idCount](int32_t id) {
        return id >= 0 && id < idCount && firstRow[static_cast<size_t>(id)] != NO_ROW;
    };

    for (size_t i = 0; i < rows.size(); ++i) {
        const ParamRow& row = rows[i];
        ParamTableFault fault = ParamTableFault::NONE;
        if (row.def.id < 0)
            fault = ParamTableFault::ID_NEGATIVE;
        else if (row.def.id >= PARAM_ID_LIMIT)
            fault = ParamTableFault::ID_TOO_LARGE;
        else if (repeated[i])
            fault = ParamTableFault::ID_REPEATED;
        else if (row.minimum > row.maximum)
            fault = ParamTableFault::RANGE_REVERSED;
        else if (row.def.valueNames && (row.minimum < 0 || row.maximum >= row.nameCount))
            fault = ParamTableFault::NAMES_SHORT;
        else if (!row.labels.empty() && row.labels.back().text != nullptr)
            fault = ParamTableFault::LABELS_UNENDED;
        else if (row.values.data() && row.values.empty())
            fault = ParamTableFault::LIST_EMPTY;
        else if (std::any_of(row.values.begin(), row.values.end(),
                             [&row](int32_t v) { return v < row.minimum || v > row.maximum; }))
            fault = ParamTableFault::LIST_OUTSIDE_RANGE;
        else if (std::any_of(row.dependants.begin(), row.dependants.end(), [&](const ParamRef& ref) {
                     return (ref.group == OWN_GROUP || ref.group == group) && !hasId(ref.id);
                 }))
            fault = ParamTableFault::DEPENDANT_UNKNOWN;
        if (fault != ParamTableFault::NONE) {
            if (faultRow)
                *faultRow = i;
            return fault;
        }
    }
    return ParamTableFault::NONE;
}

// Not constexpr: when a table check reaches it, the build stops and the error names the fault.
template <ParamTableFault fault>
void ParamTableFaultFound()
{
}

// static_assert(CheckParamTable(kRows)): a table with a fault does not compile.
consteval bool CheckParamTable(std::span<const ParamRow> rows, uint8_t group = OWN_GROUP)
{
    switch (FindParamTableFault(rows, group)) {
    case ParamTableFault::NONE:
        return true;
    case ParamTableFault::ID_NEGATIVE:
        ParamTableFaultFound<ParamTableFault::ID_NEGATIVE>();
        break;
    case ParamTableFault::ID_TOO_LARGE:
        ParamTableFaultFound<ParamTableFault::ID_TOO_LARGE>();
        break;
    case ParamTableFault::ID_REPEATED:
        ParamTableFaultFound<ParamTableFault::ID_REPEATED>();
        break;
    case ParamTableFault::RANGE_REVERSED:
        ParamTableFaultFound<ParamTableFault::RANGE_REVERSED>();
        break;
    case ParamTableFault::NAMES_SHORT:
        ParamTableFaultFound<ParamTableFault::NAMES_SHORT>();
        break;
    case ParamTableFault::LABELS_UNENDED:
        ParamTableFaultFound<ParamTableFault::LABELS_UNENDED>();
        break;
    case ParamTableFault::LIST_EMPTY:
        ParamTableFaultFound<ParamTableFault::LIST_EMPTY>();
        break;
    case ParamTableFault::LIST_OUTSIDE_RANGE:
        ParamTableFaultFound<ParamTableFault::LIST_OUTSIDE_RANGE>();
        break;
    case ParamTableFault::DEPENDANT_UNKNOWN:
        ParamTableFaultFound<ParamTableFault::DEPENDANT_UNKNOWN>();
        break;
    }
    return false;
}
