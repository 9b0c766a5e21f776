#pragma once
#include "device/pages/FaderPlace.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamRow.h"
#include "device/params/ParamTableCheck.h"

#include <cstdint>
#include <span>

class DeviceBaseBall;
class UiBall;
struct FamilyRecord;
struct ParamSuffixRule;

// Makes a slot's device ball for the processor `name` of device type `type`: constructed for the
// slot, created as a child of `parent` (the root), hidden. Null when it fails. UI thread.
using DeviceFactory = DeviceBaseBall* (*)(const FamilyRecord& family, UiBall* parent, int32_t slot,
                                          const char* name, int32_t type);

// One parameter group of a family: the table it is built from.
struct GroupRecord {
    uint8_t type = 0;
    uint8_t group = 0;
    std::span<const ParamRow> rows;
    const ParamSuffixRule* suffix = nullptr;   // null: names carry no suffix
    std::span<const ParamIdRange> unlisted{};  // the ranges of ids without a row
};

// One page of a family: where it sits on the device ball, the group its places name by default,
// and its places.
struct PageRecord {
    const char* name = nullptr;
    PlaceRect rect{};
    uint8_t type = 0;
    uint8_t group = 0;
    std::span<const PagePlace> places;
};

// Everything the program knows of a device family before it opens one: how discovery recognises
// it, how a slot makes its ball, and the constant tables the ball is built from. One record per
// device type; the frame editions share their tables. Constant data.
struct FamilyRecord {
    int32_t deviceType = 0;
    const char* name = nullptr;                 // "Condor", "Wren", ...: shown and logged
    std::span<const char* const> nameTags;      // what follows the first "_" of a processor's name
    uint8_t modelByte = 0;                      // its System Exclusive model byte; 0: none
    DeviceFactory factory = nullptr;            // null: the family is not part of this program yet
    std::span<const GroupRecord> groups;
    std::span<const PageRecord> pages;
    std::span<const FaderPlace> faders;         // the default fader assignments
};
