#pragma once
#include "device/params/ParamRow.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The rows of the Kestrel's global system group: the unit's own rows, then those of the one I/O
// board it reports (SDI, or AES with MADI).
namespace kestrel {

constexpr size_t SYSTEM_ROWS = 222;
constexpr size_t SDI_ROWS = 28;
constexpr size_t AES_ROWS = 41;
constexpr size_t SYSTEM_PARAMS_MAX = 589;

extern const std::span<const ParamRow> kSystemTable;
extern const std::span<const ParamRow> kSdiTable;
extern const std::span<const ParamRow> kAesTable;
// The system ids whose rows declare no range: a range asked of them is 0, with a warning.
extern const std::span<const int32_t> kUndeclaredIds;
// The same for each board's rows.
extern const std::span<const int32_t> kSdiUndeclaredIds;
extern const std::span<const int32_t> kAesUndeclaredIds;

}  // namespace kestrel
