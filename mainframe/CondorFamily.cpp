/*
 * Makes the constant table that ties each frame edition to its device type, name tags, model byte,
 * ball factory and parameter groups. Records() builds everything on its first call: the group
 * lists for two, three and four engines, then the nine records that refer to them. NameTags()
 * walks that finished table once and keeps a flat list of the tags. Tag arrays, group lists and
 * records are all static, so the spans handed out stay valid while the program runs.
 */
#include "mainframe/CondorFamily.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceType.h"
#include "mainframe/CondorBall.h"
#include "mainframe/ParamGroupEngGeneral.h"

#include <array>
#include <vector>

namespace {

// What follows the first "_" of a frame's name. A frame reports no tag of its own for the Condor
// Ivory editions (11, 12); these two are this program's choice, distinct from every other tag and
// from each other's beginning, so that the order in which tags are tried does not matter.
constexpr const char* CONDOR_TAGS[] = {"Condor_"};
// The closing underscore belongs to the tag: a bare "Condor" would also begin "CondorX_",
// "CondorGEN2_" and both Ivory tags.
constexpr const char* CONDORX_TAGS[] = {"CondorX_"};
constexpr const char* CONDOR_GEN2_TAGS[] = {"CondorGEN2_"};
constexpr const char* KITE_TAGS[] = {"Kite_"};
constexpr const char* KITE_GEN2_TAGS[] = {"KiteGEN2_"};
constexpr const char* MERLIN_TAGS[] = {"Merlin_"};
constexpr const char* MERLIN_GEN2_TAGS[] = {"MerlinGEN2_"};
constexpr const char* CONDOR_IVORY_TAGS[] = {"CondorIvory_"};
constexpr const char* CONDOR_IVORY_GEN2_TAGS[] = {"CondorIvoryGEN2_"};

// The system, scene and engine general groups of a frame with `engines` engines.
std::vector<GroupRecord> GroupsFor(int32_t engines)
{
    std::vector<GroupRecord> groups = {
        {ParamGroupSysGeneral::TYPE, ParamGroupSysGeneral::GROUP, ParamGroupSysGeneral::Rows()},
        {ParamGroupSysMIDI::TYPE, ParamGroupSysMIDI::GROUP, ParamGroupSysMIDI::Rows()},
        {ParamGroupSysGlobal::TYPE, ParamGroupSysGlobal::GROUP, ParamGroupSysGlobal::Rows()},
        {ParamGroupSceneGeneral::TYPE, ParamGroupSceneGeneral::GROUP, ParamGroupSceneGeneral::Rows()},
    };
    // The card slots share one set of rows and differ only in their group number, which counts up
    // from FIRST_GROUP.
    for (int32_t slot = 0; slot < ParamGroupSysCard::SLOTS; ++slot)
        groups.push_back({ParamGroupSysCard::TYPE, static_cast<uint8_t>(ParamGroupSysCard::FIRST_GROUP + slot),
                          ParamGroupSysCard::Rows()});
    // Type 0 is the scene, so engine e answers as type e + 1: two engines give types 1 and 2. More
    // than four would run into type 5, the routing.
    for (int32_t e = 0; e < engines; ++e)
        groups.push_back({static_cast<uint8_t>(e + 1), ParamGroupEngGeneral::GROUP, ParamGroupEngGeneral::Rows()});
    return groups;
}

// The spans are passed on without copying their elements, so the caller must give storage that
// outlives the record.
FamilyRecord Frame(int32_t type, std::span<const char* const> tags, uint8_t model, std::span<const GroupRecord> groups)
{
    FamilyRecord record;
    record.deviceType = type;
    record.name = "Condor";
    record.nameTags = tags;
    record.modelByte = model;
    record.factory = &CreateCondorBall;
    record.groups = groups;
    return record;
}

}  // namespace

std::span<const FamilyRecord> CondorFamily::Records()
{
    // These lists must stand before the records, which point into them, and must not change
    // afterwards.
    static const std::vector<GroupRecord> two = GroupsFor(2);
    static const std::vector<GroupRecord> three = GroupsFor(3);
    static const std::vector<GroupRecord> four = GroupsFor(4);
    // The array size has to follow the number of rows: with fewer rows than nine the tail would be
    // default records.
    static const std::array<FamilyRecord, 9> records = {
        Frame(DEVICE_CONDOR, CONDOR_TAGS, SysEx::MODEL_MAINFRAME, four),
        Frame(DEVICE_CONDORX, CONDORX_TAGS, SysEx::MODEL_MAINFRAME, four),
        Frame(DEVICE_CONDOR_GEN2, CONDOR_GEN2_TAGS, SysEx::MODEL_MAINFRAME, four),
        Frame(DEVICE_KITE, KITE_TAGS, SysEx::MODEL_KITE_MERLIN, four),
        Frame(DEVICE_KITE_GEN2, KITE_GEN2_TAGS, SysEx::MODEL_KITE_MERLIN, four),
        Frame(DEVICE_MERLIN, MERLIN_TAGS, SysEx::MODEL_KITE_MERLIN, two),
        Frame(DEVICE_MERLIN_GEN2, MERLIN_GEN2_TAGS, SysEx::MODEL_KITE_MERLIN, three),
        Frame(DEVICE_CONDOR_ALT, CONDOR_IVORY_TAGS, SysEx::MODEL_MAINFRAME, four),
        Frame(DEVICE_CONDOR_ALT_GEN2, CONDOR_IVORY_GEN2_TAGS, SysEx::MODEL_MAINFRAME, four),
    };
    return records;
}

std::span<const char* const> CondorFamily::NameTags()
{
    static const std::vector<const char*> tags = [] {
        std::vector<const char*> all;
        for (const FamilyRecord& record : Records())
            all.insert(all.end(), record.nameTags.begin(), record.nameTags.end());
        return all;
    }();
    return tags;
}
