#pragma once
#include <cstdint>

// The range of one parameter; a family keeps one array per group, indexed by parameter id.
struct ParamRange {
    int32_t minimum;
    int32_t maximum;
};
