#pragma once
#include "device/params/ParamRow.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The rows of the Osprey's global system group: the unit's own rows, then those of the I/O board
// it reports (kind 0 the SDI board, 1 the AES board). The Osprey numbers its I/O words from 39 and
// its I/O status from 2065.
namespace osprey {

constexpr size_t SYSTEM_ROWS = 73;
constexpr size_t SDI_ROWS = 28;
constexpr size_t AES_ROWS = 26;
constexpr size_t SYSTEM_PARAMS_MAX = 334;
// Status 2004 above this: software new enough for 16 channels (and all eight sync sources) on the AES board.
constexpr int32_t NEWER_SOFTWARE_VERSION = 0x010700;

extern const std::span<const ParamRow> kSystemTable;
extern const std::span<const ParamRow> kIoTables[2];

}  // namespace osprey
