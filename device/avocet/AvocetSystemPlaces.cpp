/*
 * Holds the tables that place the status and I/O fields, each checked at compile time, and the
 * panels that use them. The tables are in the four-engine numbering; Numbered copies one and
 * shifts its parameters for a family whose I/O words lie elsewhere.
 */
#include "device/avocet/AvocetSystemPlaces.h"

#include "device/widgets/ParamWarn2Indicators.h"

namespace avocet_places {
namespace {

// On success the caller gets the created lamps; on failure they are deleted here and null is
// returned, so the caller has nothing to free.
UiBall* MakeTwoLamps(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamps = new ParamWarn2Indicators();
    if (!lamps->CreateDisabled(param, place.rect.x, place.rect.y, place.rect.width, page)) {
        delete lamps;
        return nullptr;
    }
    return lamps;
}

constexpr PagePlace kClock[] = {
    Display({10, 35, 115}, P_SOURCE),
    Lamp({135, 35, 115}, P_LOCK).Id(ID_LOCK_LAMP),
    Display({260, 35, 115}, P_NOMINAL_RATE),
};
static_assert(CheckPagePlaces(kClock));

constexpr PagePlace kStatus[] = {
    Custom({10, 35, 115, ParamField::HEIGHT}, &MakeTwoLamps).Parameter(P_POWER).Id(ID_POWER_LAMPS),
    Lamp({135, 35, 115}, P_SYNC).Id(ID_SYNC_LAMP),
    Lamp({260, 35, 115}, P_ALERT).Id(ID_ALERT_LAMP),
    Lamp({385, 35, 115}, P_SIGNAL).Id(ID_SIGNAL_LAMP),
    Field({10, 95, 115}, P_POWER_WARNING),
};
static_assert(CheckPagePlaces(kStatus));

constexpr PagePlace kTemperature[] = {
    Display({10, 10, 115}, P_TEMPERATURE),
};
static_assert(CheckPagePlaces(kTemperature));

constexpr PagePlace kDither16[] = {
    Field({10, 35, 95}, 70), Field({120, 35, 95}, 71), Field({230, 35, 95}, 72), Field({340, 35, 95}, 73),
    Field({10, 95, 95}, 74), Field({120, 95, 95}, 75), Field({230, 95, 95}, 76), Field({340, 95, 95}, 77),
};
static_assert(CheckPagePlaces(kDither16));

}  // namespace

std::vector<PagePlace> Numbered(std::span<const PagePlace> places, const IoNumbering& numbering)
{
    std::vector<PagePlace> out(places.begin(), places.end());
    // With io = 100, parameter 70 becomes 170, while 2053 lies outside both ranges and stays.
    // Places without a parameter keep their marker.
    for (PagePlace& place : out)
        if (place.param != PLACE_NO_PARAM)
            place.param = numbering.Of(place.param);
    return out;
}

const PagePanel kClockPanel = {{10, 10, 0, 110}, "Clock", kClock};
const PagePanel kStatusPanel = {{10, 120, 0, 170}, "Status", kStatus};
const PagePlace kFrameIdPlace = Field({260, 95, 115}, P_FRAME_ID);
const PagePanel kTemperaturePanel = {{10, 290, 0, 0}, nullptr, kTemperature};
// The first row of the 16-channel table, parameters 70 to 73; the span points into kDither16,
// which lives as long as the program.
const PagePanel kAesDither8 = {{10, 10, 0, 110}, "Dither", std::span<const PagePlace>(kDither16).first(4)};
const PagePanel kAesDither16 = {{10, 10, 0, 160}, "Dither", kDither16};

}  // namespace avocet_places
