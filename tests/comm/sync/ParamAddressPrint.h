#pragma once
#include "comm/sync/ParamAddress.h"

#include <ostream>

// Failures name the parameter, not its bytes (GoogleTest finds this beside ParamAddress).
inline void PrintTo(const ParamAddress& a, std::ostream* os)
{
    *os << "{" << int(a.type) << ", " << int(a.group) << ", " << a.id << "}";
}
