#pragma once
#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <tuple>

// What the source files of DeviceEditPage and its sub-pages share: the unit's preset types, the
// input ids several sub-pages read, the fonts and tab style, and the helpers that bind and read the
// pages' links. Only those files include it.
namespace DeviceEditPageParts {

inline constexpr uint8_t SYSTEM = KestrelSyncTask::PRESET_SYSTEM, SYSTEM_GROUP = KestrelSyncTask::SYSTEM_GROUP;
inline constexpr uint8_t IN = KestrelSyncTask::PRESET_IN, OUT = KestrelSyncTask::PRESET_OUT;
inline constexpr int32_t NO_PARAM = -1;
inline constexpr UiTheme::FontId SMALL = UiTheme::FONT_PLAIN_11;
inline constexpr UiTheme::FontId TITLE = UiTheme::FONT_BOLD_16;
inline constexpr int32_t SUB_TAB_STYLE = SKIN_NORMAL;

// Inputs.
inline constexpr int32_t P_SOURCE = 532, P_TONE_ON = 537;
inline constexpr int32_t P_SOURCE_FORMAT = 554, P_SOURCE_GAIN = 555;   // + 2 × source
inline constexpr int32_t P_MONO_SIDE = 551, P_SPEAKER_SET = 597;
inline constexpr int SOURCES = 3;

inline ParamGroupBase* GroupOf(DeviceBaseBall* device, uint8_t type, uint8_t group)
{
    return device ? device->GetParamGroup(type, group) : nullptr;
}

inline int32_t Value(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    return device ? device->GetParamValue(type, group, id) : 0;
}

inline void BindAll(std::span<ParamLink> links, UiBall* owner, DeviceBaseBall* device,
                    std::initializer_list<std::tuple<uint8_t, uint8_t, int32_t>> ids)
{
    size_t n = 0;
    for (const auto& [type, group, id] : ids) {
        ParamLink& link = links[n++];
        link.SetOwner(owner);
        if (ParamGroupBase* g = GroupOf(device, type, group))
            link.Bind(g->GetParam(id));
    }
}

// The link of `links` that sent a change to `page`, or null.
inline const ParamLink* ChangedLink(std::span<ParamLink> links, UiBall* page, UiNotify code, UiBall* sender,
                                    intptr_t argument)
{
    if (code != NOTIFY_PARAM_CHANGED || sender != page)
        return nullptr;
    for (const ParamLink& link : links)
        if (link.GetParam() && reinterpret_cast<intptr_t>(link.GetParam()) == argument)
            return &link;
    return nullptr;
}

inline int32_t IdOf(const ParamLink* link)
{
    return link && link->GetParam() ? link->GetParam()->GetId() : NO_PARAM;
}

inline void SetFieldDisabled(UiBall* page, int32_t id, bool disabled)
{
    if (auto* field = dynamic_cast<ParamField*>(FindPlace(page, id)))
        field->SetDisabled(disabled);
}

}  // namespace DeviceEditPageParts
