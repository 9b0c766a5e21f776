/*
 * Maps device types 2..19 to the records of their families. UNBUILT gives each type a default
 * record; MakeTable points an array at these, then points some places at records from the family
 * folders, and Table keeps that array. The public methods index it by device type or walk it to
 * match a name's tag, so a record put in by Replace shows in later lookups.
 */
#include "shell/FamilyTable.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "device/family/FamilyPlaceholderBall.h"
#include "mainframe/CondorFamily.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/GannetFamily.h"
#include "units/heron/HeronFamily.h"
#include "units/ibis/IbisFamily.h"
#include "units/kestrel/KestrelFamily.h"
#include "units/plover/PloverFamily.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/WrenFamily.h"

#include <array>
#include <cstring>

namespace {

// Family tags: what follows the first "_" of a processor's name. The frame editions end their tag
// with "_"; the System Exclusive units name the family alone. The frame editions' records, tags
// included, are in mainframe/CondorFamily.cpp; the Condor Ivory editions (11, 12) are recognised
// there by "CondorIvory_" and "CondorIvoryGEN2_".
constexpr const char* CONDOR_TAGS[] = {"Condor_"};
// The closing "_" keeps apart tags that begin alike: DeviceTypeFromName compares only as many
// characters as the tag has, so a bare "Condor" would also match "CondorX_" and "CondorGEN2_".
constexpr const char* CONDORX_TAGS[] = {"CondorX_"};
constexpr const char* CONDOR_GEN2_TAGS[] = {"CondorGEN2_"};
constexpr const char* KITE_TAGS[] = {"Kite_"};
constexpr const char* KITE_GEN2_TAGS[] = {"KiteGEN2_"};
constexpr const char* MERLIN_TAGS[] = {"Merlin_"};
constexpr const char* MERLIN_GEN2_TAGS[] = {"MerlinGEN2_"};
constexpr const char* WREN_TAGS[] = {"Wren"};
constexpr const char* FINCH_TAGS[] = {"Finch"};
constexpr const char* GANNET_TAGS[] = {"Gannet"};
constexpr const char* EGRET_TAGS[] = {"Egret"};
constexpr const char* HERON_TAGS[] = {"Heron_"};
constexpr const char* OSPREY_TAGS[] = {"Osprey_"};
constexpr const char* PLOVER_TAGS[] = {"Plover_"};
constexpr const char* KESTREL_TAGS[] = {"Kestrel_"};
constexpr const char* IBIS_TAGS[] = {"Ibis_"};

// Sets four members and leaves the rest, the factory among them, at FamilyRecord's defaults. The
// record holds a view of `tags`, so the arrays must outlive it. With an empty span,
// DeviceTypeFromName cannot find the record.
constexpr FamilyRecord Family(int32_t type, const char* name, std::span<const char* const> tags, uint8_t model)
{
    FamilyRecord record;
    record.deviceType = type;
    record.name = name;
    record.nameTags = tags;
    record.modelByte = model;
    return record;
}

// One record per device type: the families not yet part of this program, and the types whose built
// family MakeTable puts in their place.
constexpr FamilyRecord UNBUILT[] = {
    Family(DEVICE_CONDOR, "Condor", CONDOR_TAGS, SysEx::MODEL_MAINFRAME),
    Family(DEVICE_CONDORX, "Condor", CONDORX_TAGS, SysEx::MODEL_MAINFRAME),
    Family(DEVICE_CONDOR_GEN2, "Condor", CONDOR_GEN2_TAGS, SysEx::MODEL_MAINFRAME),
    Family(DEVICE_KITE, "Condor", KITE_TAGS, SysEx::MODEL_KITE_MERLIN),
    Family(DEVICE_KITE_GEN2, "Condor", KITE_GEN2_TAGS, SysEx::MODEL_KITE_MERLIN),
    Family(DEVICE_MERLIN, "Condor", MERLIN_TAGS, SysEx::MODEL_KITE_MERLIN),
    Family(DEVICE_MERLIN_GEN2, "Condor", MERLIN_GEN2_TAGS, SysEx::MODEL_KITE_MERLIN),
    Family(DEVICE_WREN, "Wren", WREN_TAGS, SysEx::MODEL_WREN),
    Family(DEVICE_FINCH, "Finch", FINCH_TAGS, SysEx::MODEL_FINCH),
    Family(DEVICE_CONDOR_ALT, "Condor", {}, SysEx::MODEL_MAINFRAME),
    Family(DEVICE_CONDOR_ALT_GEN2, "Condor", {}, SysEx::MODEL_MAINFRAME),
    Family(DEVICE_GANNET, "Gannet", GANNET_TAGS, SysEx::MODEL_GANNET),
    Family(DEVICE_EGRET, "Egret", EGRET_TAGS, SysEx::MODEL_EGRET),
    Family(DEVICE_HERON, "Heron", HERON_TAGS, SysEx::MODEL_AVOCET),
    Family(DEVICE_OSPREY, "Osprey", OSPREY_TAGS, SysEx::MODEL_AVOCET),
    Family(DEVICE_PLOVER, "Plover", PLOVER_TAGS, SysEx::MODEL_AVOCET),
    Family(DEVICE_KESTREL, "Kestrel", KESTREL_TAGS, SysEx::MODEL_AVOCET),
    Family(DEVICE_IBIS, "Ibis", IBIS_TAGS, SysEx::MODEL_AVOCET),
};

constexpr int32_t FIRST_TYPE = DEVICE_CONDOR;
constexpr size_t RECORD_COUNT = DEVICE_TYPE_COUNT - FIRST_TYPE;
static_assert(std::size(UNBUILT) == RECORD_COUNT, "one record per device type 2..19");

// The count check alone would let two swapped rows through, and Find, which goes by position and
// not by deviceType, would then return another type's record.
consteval bool InTypeOrder()
{
    for (size_t i = 0; i < std::size(UNBUILT); ++i)
        if (UNBUILT[i].deviceType != FIRST_TYPE + static_cast<int32_t>(i))
            return false;
    return true;
}
static_assert(InTypeOrder(), "records in device-type order");

// The defaults go in first so that no place stays null: DeviceTypeFromName reads each record
// without a check. The built families then overwrite their own places.
std::array<const FamilyRecord*, RECORD_COUNT> MakeTable()
{
    std::array<const FamilyRecord*, RECORD_COUNT> table{};
    for (size_t i = 0; i < RECORD_COUNT; ++i)
        table[i] = &UNBUILT[i];
    // The place comes from the record's own deviceType without a range check, so that must lie
    // within 2..19.
    for (const FamilyRecord& record : CondorFamily::Records())
        table[static_cast<size_t>(record.deviceType - FIRST_TYPE)] = &record;
    table[static_cast<size_t>(HeronFamily().deviceType - FIRST_TYPE)] = &HeronFamily();
    table[static_cast<size_t>(PloverFamily().deviceType - FIRST_TYPE)] = &PloverFamily();
    table[static_cast<size_t>(IbisFamily().deviceType - FIRST_TYPE)] = &IbisFamily();
    table[static_cast<size_t>(KestrelFamily().deviceType - FIRST_TYPE)] = &KestrelFamily();
    table[static_cast<size_t>(DEVICE_WREN - FIRST_TYPE)] = &WrenFamily::Record();
    table[static_cast<size_t>(DEVICE_GANNET - FIRST_TYPE)] = &GannetFamily::Record();
    table[static_cast<size_t>(DEVICE_FINCH - FIRST_TYPE)] = &FinchFamily::Record();
    table[static_cast<size_t>(DEVICE_EGRET - FIRST_TYPE)] = &EgretFamily::Record();
    return table;
}

// Built on the first call and kept until the program ends. The reference is not const because
// Replace writes through it.
std::array<const FamilyRecord*, RECORD_COUNT>& Table()
{
    static std::array<const FamilyRecord*, RECORD_COUNT> table = MakeTable();
    return table;
}

// Must hold before FIRST_TYPE is subtracted: type 1 would give -1, which as size_t is a huge
// index.
bool IsFamilyType(int32_t type)
{
    return type >= FIRST_TYPE && type < DEVICE_TYPE_COUNT;
}

}  // namespace

// The span views the live array, so a later Replace shows through one already handed out.
std::span<const FamilyRecord* const> FamilyTable::All()
{
    return Table();
}

const FamilyRecord* FamilyTable::Find(int32_t type)
{
    return IsFamilyType(type) ? Table()[static_cast<size_t>(type - FIRST_TYPE)] : nullptr;
}

const char* FamilyTable::FamilyName(int32_t type)
{
    const FamilyRecord* record = Find(type);
    return record ? record->name : nullptr;
}

DeviceFactory FamilyTable::FactoryFor(int32_t type)
{
    const FamilyRecord* record = Find(type);
    if (!record)
        return nullptr;
    return record->factory ? record->factory : &FamilyPlaceholderBall::Make;
}

// Matches by prefix, minding case, and the first hit in device-type order wins. With the tags
// above, "A_CondorX_2" leaves "CondorX_2", which differs from "Condor_" at the seventh character,
// matches "CondorX_" and gives type 3.
int32_t FamilyTable::DeviceTypeFromName(const char* name)
{
    if (!name)
        return DEVICE_UNKNOWN;
    const char* rest = std::strchr(name, '_');
    // A name without "_" is compared whole.
    rest = rest ? rest + 1 : name;
    if (*rest == '\0')
        return DEVICE_UNKNOWN;
    for (const FamilyRecord* record : Table())
        for (const char* tag : record->nameTags)
            if (std::strncmp(rest, tag, std::strlen(tag)) == 0)
                return record->deviceType;
    return DEVICE_UNKNOWN;
}

const FamilyRecord* FamilyTable::Replace(const FamilyRecord* record)
{
    if (!record || !IsFamilyType(record->deviceType))
        return nullptr;
    // A reference to the pointer inside the table, so assigning to it changes the table itself.
    // Only the pointer is stored: the caller keeps `record` alive while it is in place.
    const FamilyRecord*& place = Table()[static_cast<size_t>(record->deviceType - FIRST_TYPE)];
    const FamilyRecord* old = place;
    place = record;
    return old;
}
