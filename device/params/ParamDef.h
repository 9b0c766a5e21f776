#pragma once
#include <cstdint>

// A label for one selected value of a parameter; a table of them ends at the first null text.
struct ParamValueLabel {
    int32_t value;
    const char* text;
};

// One static row per parameter. Tables are in id order and end with a row whose id is negative;
// they are constant data.
struct ParamDef {
    int32_t id;                            // within the group
    const char* name;                      // null shows as an empty text
    const char* shortName;                 // null: the name serves
    const char* unit;                      // appended to plain numbers
    const char* const* valueNames;         // one text per value, indexed by the value itself
    const ParamValueLabel* valueLabels;    // labels for selected values
    int32_t discrete;                      // 1: a selection among a few values; 0: continuous
};
