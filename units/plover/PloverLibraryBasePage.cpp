#include "units/plover/PloverLibraryBasePage.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetRoutingPage.h"

namespace {

using Range = AvocetPresetWords::TextRange;
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
constexpr uint8_t SYSTEM_GROUP = 0, ENGINE_GENERAL = 9;
constexpr int FIRST_ENGINE_TYPE = 3, LAST_ENGINE_TYPE = 6;   // E1, E2, M1, M2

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

void PloverLibraryBasePage::ShowPresetInfo()
{
    AvocetDevice* device = GetDevice();
    if (!device)
        return;
    const auto* row = GetPresetList().GetSelectedRow();
    const bool selected = row && !row->null;
    device->SetSelectedPreset(static_cast<uint16_t>(selected ? row->header.m_presetNumber : 0));
    const auto* group = GetGroupList().GetSelectedRow();
    const bool named = group && !group->null && group->group >= 0
                       && group->group < static_cast<int>(group->bank.m_groupNames.size());
    m_currentGroup = named ? group->bank.m_groupNames[static_cast<size_t>(group->group)] : "N/A";
    const int type = device->GetLibraryPresetType();
    const bool engine = type >= FIRST_ENGINE_TYPE && type <= LAST_ENGINE_TYPE;
    auto fit = [](StaticBall& field, const std::string& text) {
        field.SetText(AvocetRouteIOBlock::FitLabel(text, field.Width(), field.TextFont()).c_str(), true);
    };
    if (GetKind() != Kind::DELETE) {
        const bool known = type >= 1 && type < AvocetPresetWords::KINDS;
        m_currentName = known ? CurrentText(Words().names[static_cast<size_t>(type)], type) : "";
        m_currentComment = known ? CurrentText(Words().comments[static_cast<size_t>(type)], type) : "";
        fit(GetCurrentNameField(), m_currentName);
    }
    fit(GetPresetNameField(), selected ? row->header.m_name : "<None>");
    GetAlgorithmField().SetText(engine && selected ? device->GetAlgorithmName(row->header.m_algorithmType) : "", true);
    if (GetKind() == Kind::RECALL)
        GetInfoMark().SetVisible(selected && !row->header.m_comment.empty());
}
