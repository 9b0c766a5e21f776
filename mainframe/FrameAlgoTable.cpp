/*
 * Holds one constant row per algorithm and builds an engine's parameter groups from those rows. A
 * row's position in the array is its algorithm number, so the lookups index the array directly and
 * the order of the rows must not change. The row builders turn editor and group classes into plain
 * function pointers, which lets the whole table be constexpr while each object is made on demand.
 * MakeEngineGroups walks the rows and calls the group makers; the editor makers are only stored
 * here for users of Row. Nothing in the table changes at run time.
 */
#include "mainframe/FrameAlgoTable.h"

#include "algorithms/dynamics/AlgoIoliteBall.h"
#include "algorithms/dynamics/AlgoJadeBall.h"
#include "algorithms/dynamics/AlgoJetBall.h"
#include "algorithms/dynamics/AlgoLarimarBall.h"
#include "algorithms/dynamics/AlgoNacreBall.h"
#include "algorithms/dynamics/AlgoNephriteBall.h"
#include "algorithms/dynamics/AlgoPeridotBall.h"
#include "algorithms/dynamics/AlgoTopazBall.h"
#include "algorithms/dynamics/ParamGroupIolite.h"
#include "algorithms/dynamics/ParamGroupJade.h"
#include "algorithms/dynamics/ParamGroupJet.h"
#include "algorithms/dynamics/ParamGroupLarimar.h"
#include "algorithms/dynamics/ParamGroupNacre.h"
#include "algorithms/dynamics/ParamGroupNephrite.h"
#include "algorithms/dynamics/ParamGroupPeridot.h"
#include "algorithms/dynamics/ParamGroupTopaz.h"
#include "algorithms/eq_fx_surround/AlgoAgateBall.h"
#include "algorithms/eq_fx_surround/AlgoCitrineBall.h"
#include "algorithms/eq_fx_surround/AlgoCoralBall.h"
#include "algorithms/eq_fx_surround/AlgoDolomiteBall.h"
#include "algorithms/eq_fx_surround/AlgoEmeraldBall.h"
#include "algorithms/eq_fx_surround/AlgoLazuliBall.h"
#include "algorithms/eq_fx_surround/AlgoMicaBall.h"
#include "algorithms/eq_fx_surround/AlgoMoonstoneBall.h"
#include "algorithms/eq_fx_surround/AlgoObsidianBall.h"
#include "algorithms/eq_fx_surround/AlgoOnyxBall.h"
#include "algorithms/eq_fx_surround/AlgoOpalBall.h"
#include "algorithms/eq_fx_surround/AlgoPyriteBall.h"
#include "algorithms/eq_fx_surround/AlgoRubyBall.h"
#include "algorithms/eq_fx_surround/AlgoRutileBall.h"
#include "algorithms/eq_fx_surround/AlgoSardBall.h"
#include "algorithms/eq_fx_surround/AlgoSeleniteBall.h"
#include "algorithms/eq_fx_surround/ParamGroupAgate.h"
#include "algorithms/eq_fx_surround/ParamGroupCitrine.h"
#include "algorithms/eq_fx_surround/ParamGroupCoral.h"
#include "algorithms/eq_fx_surround/ParamGroupDolomite.h"
#include "algorithms/eq_fx_surround/ParamGroupEmerald.h"
#include "algorithms/eq_fx_surround/ParamGroupLazuli.h"
#include "algorithms/eq_fx_surround/ParamGroupMica.h"
#include "algorithms/eq_fx_surround/ParamGroupMoonstone.h"
#include "algorithms/eq_fx_surround/ParamGroupObsidian.h"
#include "algorithms/eq_fx_surround/ParamGroupOnyx.h"
#include "algorithms/eq_fx_surround/ParamGroupOpal.h"
#include "algorithms/eq_fx_surround/ParamGroupPyrite.h"
#include "algorithms/eq_fx_surround/ParamGroupRuby.h"
#include "algorithms/eq_fx_surround/ParamGroupRutile.h"
#include "algorithms/eq_fx_surround/ParamGroupSard.h"
#include "algorithms/eq_fx_surround/ParamGroupSelenite.h"
#include "algorithms/loudness/AlgoBerylBall.h"
#include "algorithms/loudness/AlgoGarnetBall.h"
#include "algorithms/loudness/AlgoMalachiteBall.h"
#include "algorithms/loudness/AlgoZirconBall.h"
#include "algorithms/loudness/AlgoZoisiteBall.h"
#include "algorithms/loudness/ParamGroupBeryl.h"
#include "algorithms/loudness/ParamGroupGarnet.h"
#include "algorithms/loudness/ParamGroupMalachite.h"
#include "algorithms/loudness/ParamGroupZircon.h"
#include "algorithms/loudness/ParamGroupZoisite.h"
#include "algorithms/reverb/AlgoAmberBall.h"
#include "algorithms/reverb/AlgoAzuriteBall.h"
#include "algorithms/reverb/AlgoChertBall.h"
#include "algorithms/reverb/AlgoHaliteBall.h"
#include "algorithms/reverb/AlgoKerniteBall.h"
#include "algorithms/reverb/AlgoQuartzBall.h"
#include "algorithms/reverb/AlgoRealgarBall.h"
#include "algorithms/reverb/AlgoTalcBall.h"
#include "algorithms/reverb/AlgoMagnesiteBall.h"
#include "algorithms/reverb/AlgoOlivineBall.h"
#include "algorithms/reverb/AlgoPumiceBall.h"
#include "algorithms/reverb/AlgoHowliteBall.h"
#include "algorithms/reverb/AlgoSodaliteBall.h"
#include "algorithms/reverb/AlgoSunstoneBall.h"
#include "algorithms/reverb/AlgoThuliteBall.h"
#include "algorithms/reverb/ParamGroupAmber.h"
#include "algorithms/reverb/ParamGroupAzurite.h"
#include "algorithms/reverb/ParamGroupChert.h"
#include "algorithms/reverb/ParamGroupHalite.h"
#include "algorithms/reverb/ParamGroupKernite.h"
#include "algorithms/reverb/ParamGroupQuartz.h"
#include "algorithms/reverb/ParamGroupRealgar.h"
#include "algorithms/reverb/ParamGroupTalc.h"
#include "algorithms/reverb/ParamGroupMagnesite.h"
#include "algorithms/reverb/ParamGroupOlivine.h"
#include "algorithms/reverb/ParamGroupPumice.h"
#include "algorithms/reverb/ParamGroupHowlite.h"
#include "algorithms/reverb/ParamGroupSodalite.h"
#include "algorithms/reverb/ParamGroupSunstone.h"
#include "algorithms/reverb/ParamGroupThulite.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/ParamGroupEngGeneral.h"

#include <algorithm>

namespace {

// Kite and Merlin frames, both generations.
constexpr int32_t FIRST_ALT_NAME_TYPE = 5;
// Inclusive, so types 5, 6, 7 and 8 take the alternative name.
constexpr int32_t LAST_ALT_NAME_TYPE = 8;

// Passed as `bypass` by the rows below and stored in bypassShown; named so that a row reads
// without looking up the parameter.
constexpr bool SHOWN = true;
constexpr bool HIDDEN = false;

// Gives every editor class the one signature of FrameEditorMaker, so that its address fits in a
// row. An Editor must derive from AlgoBall and have a constructor taking engine, preset type and
// group in this order. The caller owns the result.
template <class Editor>
std::unique_ptr<AlgoBall> MakeEditor(int32_t engine, uint8_t presetType, uint8_t group)
{
    return std::make_unique<Editor>(engine, presetType, group);
}
// The same for parameter groups, which get no engine index: the preset type, 1 to 4, already tells
// the engine.
template <class Group>
std::unique_ptr<ParamGroupBase> MakeGroup(uint8_t presetType, uint8_t group)
{
    return std::make_unique<Group>(presetType, group);
}

// A row for an algorithm that has an editor and a group by design but no maker for either yet.
// Both flags are true while both pointers are null, so a caller must test the pointer as well as
// the flag before calling. Galena (10), Gypsum (12) and Fluorite (39) are such rows. Once the
// classes exist, the row changes to Edited and keeps its place.
constexpr FrameAlgoRow Algo(const char* name, bool bypass, const char* altName = nullptr)
{
    return FrameAlgoRow{ name, altName, true, true, bypass, nullptr, nullptr };
}
// A complete row. Naming the two classes as template arguments instantiates their makers and takes
// their addresses, so a new algorithm needs its two includes and one line in the table. Editor and
// group have to belong together, as the compiler does not compare them.
template <class Editor, class Group>
constexpr FrameAlgoRow Edited(const char* name, bool bypass, const char* altName = nullptr)
{
    return FrameAlgoRow{ name, altName, true, true, bypass, &MakeEditor<Editor>, &MakeGroup<Group> };
}
// A row with neither editor nor group by design, as opposed to Algo, where they are still to come.
// It serves numbers 0, 11 and 45, and its false flags tell callers not to expect either object.
constexpr FrameAlgoRow Empty(const char* name, bool bypass)
{
    return FrameAlgoRow{ name, nullptr, false, false, bypass, nullptr, nullptr };
}

// The editors and groups of the algorithms are filled in here as the program gains them.
constexpr FrameAlgoRow kAlgorithms[FrameAlgoTable::COUNT] = {
    Empty("<None>", HIDDEN),
    Edited<AlgoHaliteBall, ParamGroupHalite>("Halite", SHOWN),
    Edited<AlgoHowliteBall, ParamGroupHowlite>("Howlite", SHOWN),
    Edited<AlgoMagnesiteBall, ParamGroupMagnesite>("Magnesite", SHOWN),
    Edited<AlgoPumiceBall, ParamGroupPumice>("Pumice", SHOWN),
    Edited<AlgoKerniteBall, ParamGroupKernite>("Kernite", SHOWN),
    Edited<AlgoJadeBall, ParamGroupJade>("Jade", SHOWN),
    Edited<AlgoLarimarBall, ParamGroupLarimar>("Larimar", SHOWN, "Larimar Multi"),
    Edited<AlgoCitrineBall, ParamGroupCitrine>("Citrine", SHOWN),
    Edited<AlgoRubyBall, ParamGroupRuby>("Ruby", SHOWN),
    Algo("Galena", SHOWN),
    Empty("Aragonite", SHOWN),
    Algo("Gypsum", SHOWN),
    Edited<AlgoAmberBall, ParamGroupAmber>("Amber", SHOWN),
    Edited<AlgoAzuriteBall, ParamGroupAzurite>("Azurite", SHOWN),
    Edited<AlgoThuliteBall, ParamGroupThulite>("Thulite", SHOWN),
    Edited<AlgoLazuliBall, ParamGroupLazuli>("Lazuli", SHOWN),
    Edited<AlgoObsidianBall, ParamGroupObsidian>("Obsidian", SHOWN),
    Edited<AlgoOnyxBall, ParamGroupOnyx>("Onyx", SHOWN),
    Edited<AlgoSeleniteBall, ParamGroupSelenite>("Selenite", SHOWN),
    Edited<AlgoRutileBall, ParamGroupRutile>("Rutile", SHOWN),
    Edited<AlgoAgateBall, ParamGroupAgate>("Agate", SHOWN),
    Edited<AlgoOlivineBall, ParamGroupOlivine>("Olivine", SHOWN),
    Edited<AlgoPyriteBall, ParamGroupPyrite>("Pyrite", SHOWN),
    Edited<AlgoNacreBall, ParamGroupNacre>("Nacre", SHOWN),
    Edited<AlgoDolomiteBall, ParamGroupDolomite>("Dolomite", SHOWN),
    Edited<AlgoIoliteBall, ParamGroupIolite>("Iolite", SHOWN),
    Edited<AlgoSardBall, ParamGroupSard>("Sard", SHOWN),
    Edited<AlgoCoralBall, ParamGroupCoral>("Coral", SHOWN),
    Edited<AlgoMicaBall, ParamGroupMica>("Mica", SHOWN),
    Edited<AlgoTopazBall, ParamGroupTopaz>("Topaz", SHOWN),
    Edited<AlgoRealgarBall, ParamGroupRealgar>("Realgar", SHOWN),
    Edited<AlgoMoonstoneBall, ParamGroupMoonstone>("Moonstone", SHOWN),
    Edited<AlgoQuartzBall, ParamGroupQuartz>("Quartz", SHOWN),
    Edited<AlgoSodaliteBall, ParamGroupSodalite>("Sodalite", SHOWN),
    Edited<AlgoSunstoneBall, ParamGroupSunstone>("Sunstone", SHOWN),
    Edited<AlgoTalcBall, ParamGroupTalc>("Talc", SHOWN),
    Edited<AlgoPeridotBall, ParamGroupPeridot>("Peridot", SHOWN),
    Edited<AlgoJetBall, ParamGroupJet>("Jet", SHOWN),
    Algo("Fluorite", SHOWN),
    Edited<AlgoNephriteBall, ParamGroupNephrite>("Nephrite", SHOWN),
    Edited<AlgoEmeraldBall, ParamGroupEmerald>("Emerald", SHOWN),
    Edited<AlgoBerylBall, ParamGroupBeryl>("Beryl", SHOWN),
    Edited<AlgoZirconBall, ParamGroupZircon>("Zircon", HIDDEN),
    Edited<AlgoOpalBall, ParamGroupOpal>("Opal", HIDDEN),
    Empty("Gannet", HIDDEN),
    Edited<AlgoZoisiteBall, ParamGroupZoisite>("Zoisite", HIDDEN),
    Edited<AlgoMalachiteBall, ParamGroupMalachite>("Malachite", SHOWN),
    Edited<AlgoGarnetBall, ParamGroupGarnet>("Garnet", HIDDEN),
    Edited<AlgoChertBall, ParamGroupChert>("Chert", HIDDEN),
};

}  // namespace

// Gives a valid reference for any number, so callers need no check: -1 and 50 both yield row 0,
// whose flags are false and whose makers are null. The reference is to static data and stays valid
// for the whole run.
const FrameAlgoRow& FrameAlgoTable::Row(int32_t number)
{
    return number >= 1 && number < COUNT ? kAlgorithms[number] : kAlgorithms[NONE];
}

// Differs from Row on bad numbers: it answers null instead of the name of row 0, so a caller has
// to test the result before using it as text. The strings are literals and must not be freed.
const char* FrameAlgoTable::GetAlgoName(int32_t number, int32_t deviceType)
{
    // The unsigned compare covers both ends at once: -1 becomes 4294967295, which is above 50, and
    // is refused like 50 itself. Number 0 passes and gives the name of the empty row.
    if (static_cast<uint32_t>(number) >= static_cast<uint32_t>(COUNT))
        return nullptr;
    const FrameAlgoRow& row = kAlgorithms[number];
    // Both conditions are needed, as most rows have no second name. Number 7 on device type 6
    // gives "Larimar Multi", on type 4 "Larimar"; number 8 gives "Citrine" on both.
    if (row.altName && deviceType >= FIRST_ALT_NAME_TYPE && deviceType <= LAST_ALT_NAME_TYPE)
        return row.altName;
    return row.name;
}

// Makes a fresh set at each call and hands it to the caller, who owns every group in it. A column
// without a group stays null, so users must test a column before they follow it.
FrameAlgoTable::EngineGroups FrameAlgoTable::MakeEngineGroups(int32_t engine)
{
    // Keeps the preset type below within 1 to 4: engine 7 becomes 3 and so type 4, and -2 becomes
    // 0 and so type 1.
    engine = std::clamp<int32_t>(engine, 0, 3);
    EngineGroups groups;
    // Column 0 is free for the general group because algorithm 0 has none. This constructor takes
    // the engine index from 0, while the makers below take the preset type from 1.
    groups[0] = std::make_unique<ParamGroupEngGeneral>(engine);
    // Starts at 1 so that the general group in column 0 is not touched.
    for (int32_t number = 1; number < COUNT; ++number) {
        const FrameAlgoRow& row = kAlgorithms[number];
        // The pointer test skips the rows whose group is still to come; calling a null maker would
        // crash. For engine 2 and number 13 the call is makeGroup(3, 13), and the result goes to
        // column 13. The casts lose nothing, as the values stay at or below 4 and 49.
        if (row.hasGroup && row.makeGroup)
            groups[static_cast<size_t>(number)] = row.makeGroup(static_cast<uint8_t>(engine + 1), static_cast<uint8_t>(number));
    }
    return groups;
}
