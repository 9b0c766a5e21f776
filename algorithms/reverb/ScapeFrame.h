#pragma once
#include "algorithms/reverb/ScapeSpeakerBall.h"
#include "algorithms/reverb/ScapeViewBall.h"
#include "device/AlgoTableBall.h"
#include "device/params/Param.h"
#include "ui/UiTheme.h"

#include <memory>
#include <span>

// The frame the room-position reverb editors share: 400-pixel pages beside the tab column and
// 105-pixel meter sections down the right edge.
inline constexpr int32_t SCAPE_PAGE_WIDTH = 400;
inline constexpr int32_t SCAPE_METER_WIDTH = 105;

constexpr AlgoEditorRecord ScapeRecord(std::span<const AlgoPage> pages, std::span<const AlgoMeters> meters,
                                       std::span<const FaderRow> faders,
                                       void (AlgoBall::*channels)(int set) = &AlgoBall::SetChannelsStereo)
{
    AlgoEditorRecord record{pages, meters, {faders, {}}, channels, channels};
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

// A speaker layout view: its layouts by mode and the mode and centre parameters of the editor's group.
struct ScapeSpeakerSetup {
    std::span<const ScapeSpeakerBall::Layout> layouts;
    int32_t modeId;
    int32_t centreId;
};

template <const ScapeSpeakerSetup& setup>
UiBall* MakeSpeakerView(const PagePlace& place, UiBall* page, Param*)
{
    auto view = std::make_unique<ScapeSpeakerBall>(setup.layouts, setup.modeId, setup.centreId);
    if (!view->Create(place.rect.x, place.rect.y, place.rect.width, place.rect.height, page))
        return nullptr;
    return view.release();
}

// The 5.1 layouts: music (a round room) and cinema (a rectangular one with side arrays).
inline constexpr ScapeSpeakerBall::Layout kScapeMusicLayout{UiTheme::IMAGE_209, UiTheme::IMAGE_210};
inline constexpr ScapeSpeakerBall::Layout kScapeCinemaLayout{UiTheme::IMAGE_204, UiTheme::IMAGE_205};

// "L", "C", "R", a gap, "SL", "SR" of a 5.1 set.
inline constexpr AlgoMeterStrip kScapeStrips50[] = {
    {"L", 0}, {"C", 2}, {"R", 1}, {"SL", 4, 5}, {"SR", 5},
};
