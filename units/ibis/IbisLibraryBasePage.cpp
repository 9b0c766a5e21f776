#include "units/ibis/IbisLibraryBasePage.h"

#include "units/ibis/IbisSyncTask.h"

namespace {

using Range = AvocetPresetWords::TextRange;
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
constexpr uint8_t SCENE_GROUP = 0, ENGINE_GENERAL = IbisSyncTask::ENGINE_GENERAL;

// An engine's name starts at 114 x type - 80 and its comment at 114 x type - 72.
constexpr Range EngineName(int type) { return Range{ENGINE_GENERAL, 114 * type - 80, NAME_PARAMS}; }
constexpr Range EngineComment(int type) { return Range{ENGINE_GENERAL, 114 * type - 72, COMMENT_PARAMS}; }

// By preset type: studio, scene (the project), routing (the unit's scene), E1..E3. The router's
// word in the questions and warnings is "scene", its keypad label "Routing".
constexpr AvocetPresetWords kWords = {
    .logName = "IbisLibraryBasePage",
    .titles = {"Studio", "Scene", "Routing", "Engine 1", "Engine 2", "Engine 3", ""},
    .words = {"studio", "project", "scene", "engine 1", "engine 2", "engine 3", ""},
    .questions = {"studio", "project", "scene", "engine 1", "engine 2", "engine 3", ""},
    .names = {Range{}, Range{SCENE_GROUP, 59, NAME_PARAMS}, Range{SCENE_GROUP, 184, NAME_PARAMS}, EngineName(3),
              EngineName(4), EngineName(5), Range{}},
    .comments = {Range{}, Range{SCENE_GROUP, 67, COMMENT_PARAMS}, Range{SCENE_GROUP, 192, COMMENT_PARAMS},
                 EngineComment(3), EngineComment(4), EngineComment(5), Range{}},
    .currentTexts = true,
    .kindFollowsEngine = true,
    .warnsTypeName = true,
    .namesShownAtOnce = true,
    // A loaded scene or engine preset re-evaluates every fader; a scene refused at 96 kHz says so.
    .loadMovesFaders = 1u << IbisSyncTask::PRESET_SCENE | 1u << 3 | 1u << 4 | 1u << 5,
    .rateRefusal = {IbisSyncTask::PRESET_SCENE, "Project preset was not loaded.\n\nPreset cannot be loaded in 96kHz rate."},
};

const AvocetLibraryBasePage::TypeColumn kColumn = {
    7, 7, 60, 7, 13, 80, 5,
    {{{2, 1007, "Scene"}, {3, 1008, "Routing"}, {4, 1009, "E1"}, {5, 1010, "E2"}, {6, 1011, "E3"}, {}}},
};

}  // namespace

IbisLibraryBasePage::IbisLibraryBasePage() : AvocetPresetPage(kWords)
{
    SetTypeColumn(kColumn);
}
