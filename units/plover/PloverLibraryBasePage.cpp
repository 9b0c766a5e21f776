/*
 * Supplies the shared preset page with the Plover's wording and with the places of each preset
 * type's name and comment. Everything sits in one constant, handed to the base constructor; its
 * lists run in parallel, so an entry must keep the same position in each.
 */
#include "units/plover/PloverLibraryBasePage.h"

namespace {

using Range = AvocetPresetWords::TextRange;
// A comment starts right after its name: the scene name takes 79..86, so its comment starts at 87.
// Changing NAME_PARAMS alone would break that fit.
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
// Engine names start one id into their block, for example 318 + 1 = 319 for E1.
constexpr uint8_t SYSTEM_GROUP = 0, ENGINE_GENERAL = 9;

// By preset type: system, scene, routing, E1, E2, M1, M2.
constexpr AvocetPresetWords kWords = {
    .logName = "PloverLibraryBasePage",
    .titles = {"System", "Scene", "Routing", "Engine 1", "Engine 2", "Meter 1", "Meter 2"},
    .words = {"system", "scene", "routing", "engine", "engine", "meter", "meter"},
    .questions = {"system", "scene", "routing", "engine", "engine", "meter", "meter"},
    .names = {Range{}, Range{SYSTEM_GROUP, 79, NAME_PARAMS}, Range{SYSTEM_GROUP, 116, NAME_PARAMS},
              Range{ENGINE_GENERAL, 319, NAME_PARAMS}, Range{ENGINE_GENERAL, 457, NAME_PARAMS},
              Range{ENGINE_GENERAL, 193, NAME_PARAMS}, Range{ENGINE_GENERAL, 256, NAME_PARAMS}},
    .comments = {Range{}, Range{SYSTEM_GROUP, 87, COMMENT_PARAMS}, Range{SYSTEM_GROUP, 124, COMMENT_PARAMS},
                 Range{ENGINE_GENERAL, 327, COMMENT_PARAMS}, Range{ENGINE_GENERAL, 465, COMMENT_PARAMS},
                 Range{ENGINE_GENERAL, 201, COMMENT_PARAMS}, Range{ENGINE_GENERAL, 264, COMMENT_PARAMS}},
    .currentTexts = true,
    .kindFollowsEngine = true,
    .warnsTypeName = true,
};

}  // namespace

PloverLibraryBasePage::PloverLibraryBasePage() : AvocetPresetPage(kWords) {}
