#pragma once
#include "algorithms/reverb/ScapeViewBall.h"
#include "device/AlgoTableBall.h"
#include "device/params/Param.h"

#include <memory>
#include <span>

// The frame the room-position reverb editors share: 400-pixel pages beside the tab column and
// 105-pixel meter sections down the right edge.
inline constexpr int32_t SCAPE_PAGE_WIDTH = 400;
inline constexpr int32_t SCAPE_METER_WIDTH = 105;

constexpr AlgoEditorRecord ScapeRecord(std::span<const AlgoPage> pages, std::span<const AlgoMeters> meters,
                                       std::span<const FaderRow> faders)
{
    AlgoEditorRecord record{pages, meters, {faders, {}}};
    record.pageWidth = SCAPE_PAGE_WIDTH;
    record.meterWidth = SCAPE_METER_WIDTH;
    return record;
}

// A room plan in a page's panel, at the place's rectangle.
template <class View>
UiBall* MakeScapeView(const PagePlace& place, UiBall* page, Param*)
{
    auto view = std::make_unique<View>();
    if (!view->Create(place.rect.x, place.rect.y, place.rect.width, place.rect.height, page))
        return nullptr;
    return view.release();
}
