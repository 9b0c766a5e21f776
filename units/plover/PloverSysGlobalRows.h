#pragma once
#include "device/params/ParamRow.h"

#include <cstddef>
#include <span>

// The rows of the Plover's global system group: the unit's own rows, then those of the I/O board
// it reports (kind 0 the SDI board, 1 the AES board).
namespace plover {

constexpr size_t SYSTEM_ROWS = 78;
constexpr size_t SDI_ROWS = 28;
constexpr size_t AES_ROWS = 26;
constexpr size_t SYSTEM_PARAMS_MAX = 396;
// Status 2004 above this: the unit's software is new enough for 16 channels on the AES board.
constexpr int32_t NEWER_SOFTWARE_VERSION = 0x010000;

extern const std::span<const ParamRow> kSystemTable;
extern const std::span<const ParamRow> kIoTables[2];

}  // namespace plover
