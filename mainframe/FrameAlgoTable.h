#pragma once
#include <array>
#include <cstdint>
#include <memory>

class AlgoBall;
class ParamGroupBase;

// Builds an algorithm's editor for an engine: (engine index 0..3, preset type = engine + 1,
// parameter group = algorithm number).
using FrameEditorMaker = std::unique_ptr<AlgoBall> (*)(int32_t engine, uint8_t presetType, uint8_t group);
// Builds an algorithm's parameter group for an engine: (preset type = engine + 1, group = number).
using FrameGroupMaker = std::unique_ptr<ParamGroupBase> (*)(uint8_t presetType, uint8_t group);

// One algorithm a frame engine can run, by number.
struct FrameAlgoRow {
    const char* name;
    const char* altName;            // on Kite and Merlin frames, where set
    bool hasEditor;                 // false: the empty editor by design (none, 11, 45)
    bool hasGroup;                  // false: the algorithm has no parameter group
    bool bypassShown;               // the engine page's "Bypass" button
    FrameEditorMaker makeEditor;    // null while the program lacks the editor
    FrameGroupMaker makeGroup;      // null while the program lacks the group
};

// The frame's algorithms 0..49 (0 none); constant, any thread.
class FrameAlgoTable {
public:
    static constexpr int32_t COUNT = 50;
    static constexpr int32_t NONE = 0;
    static constexpr int32_t BERYL = 42;
    static constexpr int32_t ZOISITE = 46;      // its engine page shows the loudness-log tab

    // The row of `number`; the row of 0 for any number outside 1..49.
    static const FrameAlgoRow& Row(int32_t number);
    // Null when `number`, taken unsigned, is 50 or more; the alternative name on device types 5..8
    // where the row has one; else the display name.
    static const char* GetAlgoName(int32_t number, int32_t deviceType);

    // One engine's groups by column: 0 its general group, k the group of algorithm k where the
    // program has it (11 and 45 stay empty). Engines outside 0..3 count as the nearest.
    using EngineGroups = std::array<std::unique_ptr<ParamGroupBase>, COUNT>;
    static EngineGroups MakeEngineGroups(int32_t engine);
};
