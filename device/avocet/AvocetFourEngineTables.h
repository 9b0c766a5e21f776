#pragma once
#include "device/avocet/AvocetEngineBlockTask.h"
#include "device/avocet/AvocetIdConverter.h"
#include "device/avocet/AvocetMeterStore.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

// The numbering the units of four engines (two processing, two loudness meters) share in their
// current firmware, and the layout one older firmware numbers its status words by: the router
// module 16 words shorter, the modules after it 16 ids lower. The families list these among their
// own layouts.
namespace avocet4 {

inline constexpr AvocetIdModule kControlModules[] = {
    {0, 10}, {11, 57}, {58, 77}, {78, 114}, {115, 191}, {192, 254},
    {255, 317}, {318, 455}, {456, 593}, {594, 610}, {611, 811},
};
inline constexpr AvocetIdModule kShortRouterStatusModules[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2127}, {2128, 2533},
    {2534, 2939}, {2940, 3291}, {3292, 3643}, {3644, 3760},
};
inline constexpr AvocetIdModule kStatusModules[] = {
    {2000, 2022}, {2023, 2073}, {2074, 2099}, {2100, 2143}, {2144, 2549},
    {2550, 2955}, {2956, 3307}, {3308, 3659}, {3660, 3776},
};
inline constexpr AvocetIdLayout kControl{0, 811, kControlModules};
inline constexpr AvocetIdLayout kShortRouterStatus{2000, 3760, kShortRouterStatusModules};
inline constexpr AvocetIdLayout kStatus{2000, 3776, kStatusModules};

static_assert(AvocetModulesContiguous(kControlModules, 0, 811)
              && AvocetModulesContiguous(kShortRouterStatusModules, 2000, 3760)
              && AvocetModulesContiguous(kStatusModules, 2000, 3776));

inline constexpr int32_t STATUS_FIRST = 2000;
inline constexpr int32_t STATUS_LAST = 3776;
inline constexpr uint32_t CONTROL_ADDRESS = 0x1000;
inline constexpr uint32_t CONTROL_BYTES = 812 * 4;
inline constexpr uint32_t STATUS_ADDRESS = 0x2000;
inline constexpr uint32_t STATUS_BYTES = 1777 * 4;

// Program preset types 1..6 as the unit's preset types (scene, routing, processing, metering),
// and the engine selector of each.
inline constexpr int32_t kUnitTypes[] = {0, 1, 2, 2, 3, 3};
inline constexpr int32_t kEngineSelectors[] = {0, 0, 0, 1, 0, 1};
inline constexpr int32_t DIRECTORY_TYPES = 4;
// The status ranges whose read replies are stored as blocks: the loudness-meter and processing modules.
inline constexpr AvocetIdModule kBlockRanges[] = {{2144, 2549}, {2550, 2955}, {2956, 3307}, {3308, 3659}};

// The first status id of each loudness-meter module, whose radar history the link reads.
inline constexpr int32_t kHistoryModules[] = {2144, 2550};
// The program preset types the GPI lock covers.
inline constexpr int32_t LOCKED_FIRST = 1;
inline constexpr int32_t LOCKED_LAST = 6;

inline constexpr int32_t QUIET = -1200;        // a loudness word with nothing measured yet
inline constexpr int32_t NO_HISTORY = -10000;  // a radar position not measured

// The meter kinds in the program's status numbering: 0 unit status, 1 I/O status, 2 router,
// 3 and 4 processing instances, 5 and 6 loudness-meter instances.
inline constexpr AvocetMeterKind kMeterKinds[AvocetMeterStore::KINDS] = {
    {2023, 51, 50, 0, 1, 0, 0, -1, 1, 0},
    {2074, 26, 25, 0, 1, 0, 0, -1, 1, 0},
    {2100, 44, 42, 42, 1, 0, 0, -1, 1, 42},
    {2956, 352, 351, 16, 17, 50, 0, -1, 1, 16},
    {3308, 352, 351, 16, 17, 50, 0, -1, 1, 16},
    {2144, 406, 405, 8, 9, 43, QUIET, 12, 1, 8},
    {2550, 406, 405, 8, 9, 43, QUIET, 12, 1, 8},
};
// The loudness words 9..14 and the radar history (360 positions from 46, the word before it 44).
inline constexpr AvocetMeterFill kMeterFills[] = {
    {5, 9, 11, QUIET}, {5, 12, 12, 0}, {5, 13, 14, QUIET}, {5, 44, 44, 0}, {5, 46, 405, NO_HISTORY},
    {6, 9, 11, QUIET}, {6, 12, 12, 0}, {6, 13, 14, QUIET}, {6, 44, 44, 0}, {6, 46, 405, NO_HISTORY},
};

// The engines' blocks in the program's numbering and the control module each is read from.
inline constexpr AvocetEngineBlockTask::EngineBlock kEngineBlocks[] = {
    {318, 455, 7},
    {456, 593, 8},
    {192, 254, 5},
    {255, 317, 6},
};
inline constexpr AvocetIdModule kSceneIds{78, 114};
inline constexpr AvocetIdModule kRoutingIds{115, 191};
// The system ids the store keeps as parameters, and those it keeps as counted meter words.
inline constexpr AvocetIdModule kSystemIds[] = {{0, 77}, {594, 811}, {2000, 2099}, {2144, 2955}, {3660, STATUS_LAST}};
inline constexpr AvocetIdModule kCountedIds{2144, 2955};

// The stages of the reading, numbered from REQ_SCENE_EDIT on one higher (as the Plover numbers
// them); kStagesAsTheyRun numbers them in the order they run.
using BlockTask = AvocetEngineBlockTask;
inline constexpr AvocetUnitTask::Stage kStages[] = {
    {.name = "REQ_VERSION = REQ_FIRST", .kind = BlockTask::STAGE_VERSION, .space = AvocetIdConverter::STATUS,
     .endLast = BlockTask::STATUS_VERSION, .controlWords = 1},
    {.name = "REQ_VERSION_CHECK", .kind = BlockTask::STAGE_VERSION_CHECK},
    {.name = "REQ_SYSTEM_CONTROL", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({1, 2, 9, 10}), .endModule = 10},
    {.name = ""},
    {.name = "REQ_SCENE_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({3}), .endModule = 3},
    {.name = "REQ_ROUTING_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({4}), .endModule = 4},
    {.name = "REQ_ENGINE_1_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({7}), .endModule = 7},
    {.name = "REQ_ENGINE_2_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({8}), .endModule = 8},
    {.name = "REQ_ENGINE_3_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({5}), .endModule = 5},
    {.name = "REQ_ENGINE_4_EDIT", .kind = BlockTask::STAGE_MODULE_READS, .modules = BlockTask::Modules({6}), .endModule = 6},
    {.name = "REQ_SYSTEM_STATUS", .kind = BlockTask::STAGE_MODULE_READS, .space = AvocetIdConverter::STATUS,
     .modules = BlockTask::Modules({0, 1, 2, 8}), .endModule = 2},
    {.name = "REQ_SCENE_BANKINFOS", .kind = BlockTask::STAGE_BANK_INFO},
    {.name = "REQ_ROUTING_BANKINFOS", .kind = BlockTask::STAGE_BANK_INFO},
    {.name = "REQ_PROCESSING_BANKINFOS", .kind = BlockTask::STAGE_BANK_INFO},
    {.name = "REQ_METERING_BANKINFOS", .kind = BlockTask::STAGE_BANK_INFO},
    {.name = "REQ_SCENE_PRESETHEADERS", .kind = BlockTask::STAGE_PRESET_HEADERS},
    {.name = "REQ_ROUTING_PRESETHEADERS", .kind = BlockTask::STAGE_PRESET_HEADERS},
    {.name = "REQ_PROCESSING_PRESETHEADERS", .kind = BlockTask::STAGE_PRESET_HEADERS},
    {.name = "REQ_METERING_PRESETHEADERS", .kind = BlockTask::STAGE_PRESET_HEADERS},
    {.name = "REQ_STARTMETER", .kind = BlockTask::STAGE_START_METERS, .meterIndex = 4},
    {.name = "REQ_DONE", .kind = BlockTask::STAGE_DONE},
};
inline constexpr auto kStagesAsTheyRun = [] {
    std::array<AvocetUnitTask::Stage, std::size(kStages) - 1> rows{};
    size_t n = 0;
    for (const AvocetUnitTask::Stage& stage : kStages)
        if (stage.kind != BlockTask::STAGE_UNNUMBERED)
            rows[n++] = stage;
    return rows;
}();

// The (preset type, group) a read reply of each control module files into; an engine's by its
// algorithm word.
constexpr AvocetUnitTask::ControlTarget EngineTarget(int engine)
{
    return {static_cast<uint8_t>(BlockTask::PRESET_ENGINE_1 + engine), BlockTask::GROUP_BY_WORD, 0, kEngineBlocks[engine].base + AvocetParamGroupEngGeneral::ALGORITHM_OFFSET};
}
inline constexpr AvocetUnitTask::ControlTarget kControlTargets[] = {
    {0, 1}, {0, 1}, {0, 1}, {1, 0}, {2, 0}, EngineTarget(2), EngineTarget(3), EngineTarget(0), EngineTarget(1), {0, 1}, {0, 1},
};
static_assert(std::size(kControlTargets) == std::size(kControlModules));
// The status modules whose read replies are stored as values, and as blocks: the loudness-meter
// and processing modules' history and other blocks, counted, not marked.
inline constexpr uint32_t STATUS_VALUE_MODULES = BlockTask::Modules({0, 1, 2, 8});
inline constexpr uint32_t STATUS_BLOCK_MODULES = BlockTask::Modules({4, 5, 6, 7});

// The engines' algorithm words go to the editors even when unchanged.
inline constexpr int32_t kAlgorithmIds[] = {217, 280, 343, 481};

// What a four-engine family sets on the rules the families share.
struct FamilyRules {
    const char* family;
    const AvocetIdConverter::Tables* ids;
    const AvocetMeterStore::Layout* meters;
    int32_t systemWords;
    std::span<const AvocetUnitTask::Stage> stages;
    bool headerStepsByBanks;
    int32_t blockValuesMax;
    int historyLines;
    uint8_t processingGroups[4];   // of engines 1 and 2, the first their store
    uint8_t meteringGroups[3];     // of engines 3 and 4
    int controlHostOnReset;
    int statusHostOnReset;
    bool pairedEngineIds;
    bool marksWhatItKeepsNot;
};
constexpr BlockTask::Rules RulesOf(const FamilyRules& f)
{
    BlockTask::Rules rules = {
        .unit = {.family = f.family,
                 .ids = f.ids,
                 .meters = f.meters,
                 .systemWords = f.systemWords,
                 .stages = f.stages,
                 .controlTargets = kControlTargets,
                 .statusValueModules = STATUS_VALUE_MODULES,
                 .statusBlockModules = STATUS_BLOCK_MODULES,
                 .readsMoveFaders = false,
                 .alwaysStored = kAlgorithmIds,
                 .spaced = f.family,
                 .unitTypes = kUnitTypes,
                 .engineSelectors = kEngineSelectors,
                 .directoryTypes = DIRECTORY_TYPES,
                 .headerStepsByBanks = f.headerStepsByBanks,
                 .blockValuesMax = f.blockValuesMax,
                 .blockRanges = kBlockRanges,
                 .remoteLockId = BlockTask::REMOTE_LOCK,
                 .directoryStageTypes = {},
                 .firstPresetType = 1,
                 .lockedFirst = LOCKED_FIRST,
                 .lockedLast = LOCKED_LAST,
                 .historyModules = kHistoryModules,
                 .historyLines = f.historyLines},
        .engines = kEngineBlocks,
        .engineGroups = {},
        .engineGroupCounts = {4, 4, 3, 3},
        .scene = kSceneIds,
        .routing = kRoutingIds,
        .systemIds = kSystemIds,
        .countedIds = kCountedIds,
        .groupWords = 0,
        .controlHostOnReset = f.controlHostOnReset,
        .statusHostOnReset = f.statusHostOnReset,
        .pairedEngineIds = f.pairedEngineIds,
        .marksWhatItKeepsNot = f.marksWhatItKeepsNot,
        .knownGroupsOnly = true,
    };
    for (int g = 0; g < 4; ++g)
        rules.engineGroups[0][g] = rules.engineGroups[1][g] = f.processingGroups[g];
    for (int g = 0; g < 3; ++g)
        rules.engineGroups[2][g] = rules.engineGroups[3][g] = f.meteringGroups[g];
    return rules;
}

}  // namespace avocet4
