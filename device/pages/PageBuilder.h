#pragma once
#include "device/pages/PagePlace.h"

#include <cstdint>
#include <span>

class ImageBuffer;
class PanelBall;
class ParamGroupBase;
class UiBall;

using PageGroupResolver = ParamGroupBase* (*)(uint8_t type, uint8_t group);
using PageImageResolver = ImageBuffer* (*)(int32_t image);

// Where a page's places find what their rows only name.
struct PageSources {
    PageGroupResolver groups = nullptr;   // null: the GetParamGroup of the device ball above the page
    PageImageResolver images = nullptr;   // null: the current theme's image list
    int32_t idBase = 0;   // added to the ids of the page's own group: tables by offset for engines in blocks
};

// Makes one widget per place, in table order, each a child of `page` and owned by it: deleting the
// page deletes them. Parameter places bind to `group`'s parameter, or to one of the group the row
// names. A place that cannot be made (a missing group, parameter or image, a full page, a custom
// place whose function fails) is left out with a system-log line, the rest are made, and the
// answer is false. UI thread only.
bool BuildPage(UiBall* page, ParamGroupBase* group, std::span<const PagePlace> places,
               const PageSources& sources = {});

// Makes the panel (device pages' panel colour, bottom border) as a child of `page`, owned by it,
// with its title and its places, and gives it in `made` when asked. A place that cannot be made is
// logged and left out as BuildPage does, and the answer is false. UI thread only.
bool BuildPanel(UiBall* page, ParamGroupBase* group, const PagePanel& panel, PanelBall** made = nullptr,
                const PageSources& sources = {});
// The places into `parent` (a panel, an overlay) with negative coordinates resolved against its size.
bool BuildPlaces(UiBall* parent, ParamGroupBase* group, std::span<const PagePlace> places,
                 const PageSources& sources = {});

// The first descendant of `within` (depth first, in child order) with widget id `id`; null when none.
UiBall* FindPlace(UiBall* within, int32_t id);
