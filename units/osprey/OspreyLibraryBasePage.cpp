/*
 * Gives the shared preset page this unit's titles, wording and text positions, indexed by preset
 * type.
 */
#include "units/osprey/OspreyLibraryBasePage.h"

namespace {

using Range = AvocetPresetWords::TextRange;
// Parameters per text, counted from the first id in a range. The comment follows the name
// directly: the scene name takes 59..66 and its comment 67..82, engine 1's name 299..306 and its
// comment 307..322. Changing a count means moving the ranges behind it. System has empty ranges,
// as it carries neither text.
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
constexpr uint8_t SCENE_GROUP = 0, ENGINE_GENERAL = 9;

}  // namespace

// By preset type: system, scene, routing, E1, E2; the unit has no metering engines.
const AvocetPresetWords OspreyLibraryBasePage::WORDS = {
    .logName = "OspreyLibraryBasePage",
    .titles = {"System", "Scene", "Routing", "Engine 1", "Engine 2", "", ""},
    .words = {"system", "scene", "routing", "engine", "engine", "", ""},
    .questions = {"system", "scene", "routing", "engine", "engine", "", ""},
    .names = {Range{}, Range{SCENE_GROUP, 59, NAME_PARAMS}, Range{SCENE_GROUP, 96, NAME_PARAMS},
              Range{ENGINE_GENERAL, 299, NAME_PARAMS}, Range{ENGINE_GENERAL, 388, NAME_PARAMS}, Range{}, Range{}},
    .comments = {Range{}, Range{SCENE_GROUP, 67, COMMENT_PARAMS}, Range{SCENE_GROUP, 104, COMMENT_PARAMS},
                 Range{ENGINE_GENERAL, 307, COMMENT_PARAMS}, Range{ENGINE_GENERAL, 396, COMMENT_PARAMS}, Range{},
                 Range{}},
    .currentTexts = true,
    .kindFollowsEngine = true,
    .warnsTypeName = true,
};

OspreyLibraryBasePage::OspreyLibraryBasePage() : AvocetPresetPage(WORDS) {}
