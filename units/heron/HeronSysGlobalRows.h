#pragma once
#include "device/params/ParamRow.h"

#include <span>

// The rows of the Heron's global system group: the unit's own rows, then those of the I/O board
// it reports (kind 0 the SDI board, 1 the AES board).
namespace heron {

enum : int { IO_SDI = 0, IO_AES = 1, IO_KINDS = 2 };
constexpr size_t SYSTEM_ROWS = 78;
constexpr size_t SYSTEM_PARAMS_MAX = 396;
// Status 2004 above this: the unit reports newer software.
constexpr int32_t NEWER_SOFTWARE_VERSION = 0x014600;

extern const std::span<const ParamRow> kSystemTable;
extern const std::span<const ParamRow> kIoTables[IO_KINDS];
// The texts of "Current Processing" (2043) for a function the engines do not run, by value.
extern const char* const kProcessingTextsUnavailable[26];

}  // namespace heron
