#pragma once
#include "device/params/ParamRow.h"

#include <cstddef>
#include <span>

// The rows of the Ibis's global system group: the unit's own rows, then those of its one audio
// interface (AES, TOS and MADI inputs with one clock section).
namespace ibis {

constexpr size_t SYSTEM_ROWS = 89;
constexpr size_t CLOCK_ROWS = 36;
constexpr size_t SYSTEM_PARAMS_MAX = 446;

extern const std::span<const ParamRow> kSystemTable;
extern const std::span<const ParamRow> kClockTable;
// The system ids whose rows declare no range: a range asked of them is 0, with a warning.
extern const std::span<const int32_t> kUndeclaredIds;

}  // namespace ibis
