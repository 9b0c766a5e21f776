// The Setup sub-page's "M1" page: the first loudness meter's measurement, the main page's meters
// and the meter's settings; true peak and gate only while the selected source is 7.1.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

using M1Page = DeviceEditPage::SetupPage::M1Page;

constexpr uint8_t GAUGE = KestrelSyncTask::PRESET_GAUGE_1, GAUGE_GROUP = 6;
constexpr int32_t SEVEN_ONE = 3;

// Called through the Custom places of kMeasure. The lamp watches the place's own parameter and
// lights while it equals SEVEN_ONE; whether it is visible at all is left to UpdateSourceState.
UiBall* MakeSevenOneLamp(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamp = new DeviceEditPage::Indicator();
    lamp->Create(param, place.rect.x, place.rect.y, place.rect.width, place.rect.height, page);
    lamp->SetOnValue(SEVEN_ONE);
    return lamp;
}

// The three lamps share one rectangle, so at most one may be visible at a time. Their format
// parameters lie two apart, in the same order as the lamp ids, which UpdateSourceState relies on.
constexpr PagePlace kMeasure[] = {
    Text({-115, 8, 70, 14}, "7.1 Source").Font(SMALL),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT).Group(IN, 0).Id(M1Page::ID_LAMP_FIRST),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT + 2).Group(IN, 0).Id(M1Page::ID_LAMP_FIRST + 1),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT + 4).Group(IN, 0).Id(M1Page::ID_LAMP_FIRST + 2),
    Field({10, 35, 110}, 411), Field({130, 35, 110}, 401),
    Field({265, 35, 100}, 420).Id(M1Page::ID_TRUE_PEAK), Field({375, 35, 100}, 421).Id(M1Page::ID_GATE),
};
static_assert(CheckPagePlaces(kMeasure));

constexpr PagePlace kMainMeters[] = {
    Display({10, 35, 110}, 630).Group(IN, 0),   // "M1 Meter Type"
    Field({10, 95, 110}, 631).Group(IN, 0), Field({130, 95, 110}, 632).Group(IN, 0),
    Field({10, 155, 110}, 409), Field({130, 155, 110}, 633).Group(IN, 0),
};
static_assert(CheckPagePlaces(kMainMeters));

constexpr PagePlace kM1Settings[] = {
    Display({10, 35, 100}, 646).Group(IN, 0),   // "Outer Ring"
    Field({120, 35, 100}, 414), Field({10, 95, 100}, 405), Field({120, 95, 100}, 406),
    Field({10, 155, 100}, 402), Field({120, 155, 100}, 403),
};
static_assert(CheckPagePlaces(kM1Settings));

}  // namespace

bool DeviceEditPage::SetupPage::M1Page::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                   UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "M1", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    // The places that name no group of their own are built on this gauge group; the others name
    // the IN group themselves.
    ParamGroupBase* gauge = GroupOf(m_device, GAUGE, GAUGE_GROUP);
    const int32_t w = Width();
    const PagePanel panels[] = {
        {{7, 7, w - 7, 110}, "M1 Loudness Measure", kMeasure},
        {{7, 120, 250, 220}, "Main Page Meters", kMainMeters},
        {{262, 120, w - 262, 220}, "M1 Settings", kM1Settings},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, gauge, panel) && ok;
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2}, {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_SOURCE},
             {OUT, 0, 689}});
    return ok;
}

// Shows the selected source's lamp and enables the true peak and gate fields by that source's
// format. With source 1, the second lamp shows and P_SOURCE_FORMAT + 2 is read; the fields open if
// it holds 3.
void DeviceEditPage::SetupPage::M1Page::UpdateSourceState()
{
    const int32_t source = Value(m_device, IN, 0, P_SOURCE);
    for (int k = 0; k < SOURCES; ++k)
        if (UiBall* lamp = FindPlace(this, ID_LAMP_FIRST + k))
            lamp->SetVisible(source == k);
    // The range test comes first because the source number goes into a parameter id. A source
    // outside the range hides the lamps in the loop above and leaves both fields disabled.
    const bool sevenOne = source >= 0 && source < SOURCES
                          && Value(m_device, IN, 0, P_SOURCE_FORMAT + 2 * source) == SEVEN_ONE;
    SetFieldDisabled(this, ID_TRUE_PEAK, !sevenOne);
    SetFieldDisabled(this, ID_GATE, !sevenOne);
}

bool DeviceEditPage::SetupPage::M1Page::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Becoming active refreshes the state as well as a change of a bound parameter does. The
    // notification still goes to the base class in both cases.
    if ((code == NOTIFY_PAGE_ACTIVE && argument) || ChangedLink(m_links, this, code, sender, argument))
        UpdateSourceState();
    return FlipPageBall::Notify(code, sender, argument);
}
