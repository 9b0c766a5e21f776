#include "units/ibis/IbisLibraryBasePage.h"

#include "device/avocet/AvocetDevice.h"
#include "units/ibis/IbisSyncTask.h"

namespace {

using Range = AvocetPresetWords::TextRange;
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
constexpr uint8_t SCENE_GROUP = 0, ENGINE_GENERAL = IbisSyncTask::ENGINE_GENERAL;
constexpr uint32_t ALL_FADERS = 0xFF;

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
};

const AvocetLibraryBasePage::TypeColumn kColumn = {
    7, 7, 60, 7, 13, 80, 5, {"Scene", "Routing", "E1", "E2", "E3", ""},
};

}  // namespace

IbisLibraryBasePage::IbisLibraryBasePage() : AvocetPresetPage(kWords)
{
    SetTypeColumn(kColumn);
}

void IbisLibraryBasePage::OnRecallAnswer(int kind, int result)
{
    AvocetDevice* device = GetDevice();
    if (result == 0) {
        if (device && (kind == IbisSyncTask::PRESET_SCENE || device->GetEngineOfPresetType(kind) >= 0))
            device->UpdateFaders(ALL_FADERS);
        return;
    }
    if (result == RATE_REFUSED) {
        if (kind == IbisSyncTask::PRESET_SCENE)
            Warn("Project preset was not loaded.\n\nPreset cannot be loaded in 96kHz rate.");
        return;
    }
    WarnNotLoaded(kind, result);
}
