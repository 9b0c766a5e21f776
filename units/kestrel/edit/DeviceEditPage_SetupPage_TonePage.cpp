// The Setup sub-page's "Tone" page: the microphone's weighting and sound level, the signal
// generator and its meters; locked while a speaker set's calibration runs.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "device/avocet/AvocetDevice.h"
#include "device/meters/MeterStrip.h"
#include "ui/widgets/ButtonBall.h"
#include "units/kestrel/FormatSplText.h"
#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

using TonePage = DeviceEditPage::SetupPage::TonePage;

constexpr uint8_t CAL = KestrelSyncTask::PRESET_CAL;
constexpr int32_t P_CAL_FIRST = 1665;   // calibration: a speaker set's calibration runs (1665..1668)
constexpr int CAL_RUNS = 4;
constexpr int32_t P_ALL = 536, P_WEIGHTING = 634, P_CHANNEL = 535;
constexpr uint8_t SPL_MODULE = 4, SPL_METER = 2;
constexpr double SPL_LIMIT = 48.0;
constexpr UiColor AMBER = 0x00B8E0;

constexpr PagePlace kMeasurement[] = {
    Text({10, 25, 120, 20}, "Microphone").Font(TITLE),
    Field({-115, 5, 110}, P_WEIGHTING).Id(TonePage::ID_WEIGHTING),
};
static_assert(CheckPagePlaces(kMeasurement));

// The ids count up from ID_GENERATOR_FIRST so that UpdateCalLock can reach the fields in a loop.
// They do not follow the placing: 548 stands beside 533 in the first row but takes offset 4.
constexpr PagePlace kGenerator[] = {
    Field({10, 35, 230}, 533).Id(TonePage::ID_GENERATOR_FIRST),
    Field({250, 35, 110}, 548).Id(TonePage::ID_GENERATOR_FIRST + 4),
    Field({10, 95, 110}, 534).Id(TonePage::ID_GENERATOR_FIRST + 1),
    Field({130, 95, 110}, 547).Id(TonePage::ID_GENERATOR_FIRST + 2),
    Field({250, 95, 110}, 538).Id(TonePage::ID_GENERATOR_FIRST + 3),
    Field({10, 165, 110}, P_CHANNEL).Id(TonePage::ID_CHANNEL),
    Toggle({155, 165}, P_ALL).Lit(AMBER).Id(TonePage::ID_ALL),
    Panel({125, 190, 25, 1}).Color(COLOR_FACE),
    Toggle({-80, 165}, P_TONE_ON).Id(TonePage::ID_ON),
};
static_assert(CheckPagePlaces(kGenerator));

// An id that finds no place, or a place that is not a button, is passed over: dynamic_cast gives
// null for both.
void SetButtonInactive(UiBall* page, int32_t id, bool inactive)
{
    if (auto* button = dynamic_cast<ButtonBall*>(FindPlace(page, id)))
        button->SetInactive(inactive);
}

}  // namespace

bool DeviceEditPage::SetupPage::TonePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                     UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Tone", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width(), h = Height();
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 150, 80}, "Measurement", kMeasurement}) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, 90, w - 150, 235}, "Signal Generator", kGenerator}) && ok;
    // Without a theme the texts are still created, with a null font.
    UiTheme* theme = UiTheme::Current();
    Font* small = theme ? theme->GetFont(SMALL) : nullptr;
    ok = m_microphone.CreateText(w - 80, 7, 70, 14, "Microphone", small, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_title.CreateText(w - 80, 22, 70, 14, "SPL dB(C)", small, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_value.CreateText(w - 80, 40, 70, 20, "       ", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                            TEXT_RIGHT_LINE, COLOR_TEXT, this)
         && ok;
    m_value.SetColor(SPL_COLOR);
    const PagePlace dbtp[] = {Text({w - 135, 72, 40, 14}, "dBTP").Font(SMALL)};
    ok = BuildPage(this, in, dbtp) && ok;
    ok = m_meters.Create(MeterStrip::TYPE_LEVEL_PLUS3, 3, "       Front     Side Back  ", w - 135, 67, 135, h - 80, this)
         && ok;
    // The strips stand in the order of this table, not of the meter ids: C, with id 3, comes
    // between L and R. Notify addresses strips by number, so a changed order changes which ones it
    // hides.
    const struct { const char* label; uint8_t id; bool spaceBefore; } strips[] = {
        {"L", 1, false}, {"C", 3, false}, {"R", 2, false}, {".1", 4, true}, {"L", 7, true},
        {"R", 8, false}, {"L", 5, true}, {"R", 6, false},
    };
    for (const auto& s : strips) {
        if (s.spaceBefore)
            m_meters.AddSpace(5);
        m_meters.AddMeter(s.label, s.id, 7, 30, 3);
    }
    m_meters.CenterMeters();
    m_meters.SetSecondaryMeter(true, 20);
    m_meters.SetUnitsPerDb(10);
    // These are the parameters that Notify tells apart: the weighting, "All", and the four
    // calibration states as the remaining case. A further link would be taken for a calibration
    // state there.
    BindAll(m_links, this, m_device,
            {{IN, 0, P_ALL}, {CAL, 0, P_CAL_FIRST}, {CAL, 0, P_CAL_FIRST + 1}, {CAL, 0, P_CAL_FIRST + 2},
             {CAL, 0, P_CAL_FIRST + 3}, {IN, 0, P_WEIGHTING}});
    return ok;
}

// Zero reads as dB(A), any other weighting as dB(C). The last weighting is kept so that an
// unchanged one does not set the text again.
void DeviceEditPage::SetupPage::TonePage::UpdateSplTitle()
{
    const int32_t weighting = Value(m_device, IN, 0, P_WEIGHTING);
    if (weighting == m_weighting)
        return;
    m_weighting = weighting;
    m_title.SetText(weighting != 0 ? "SPL dB(C)" : "SPL dB(A)", true);
}

// The meter counts in tenths, so 853 is formatted as 85.3. Without a device the value is 0, and a
// repeated value leaves the text alone.
void DeviceEditPage::SetupPage::TonePage::UpdateSplValue()
{
    const int32_t spl = m_device ? m_device->GetMeterValue(SPL_MODULE, SPL_METER) : 0;
    if (spl == m_spl)
        return;
    m_spl = spl;
    m_value.SetText(FormatSplText(spl * 0.1, SPL_LIMIT, 0).c_str(), true);
}

// One positive state among the four is enough to lock: 0, 0, 1, 0 locks, while zero or negative
// states do not. The result stays in m_locked for UpdateChannelSelect, and the SPL reading is
// hidden as long as the lock holds.
void DeviceEditPage::SetupPage::TonePage::UpdateCalLock()
{
    bool locked = false;
    for (int s = 0; s < CAL_RUNS; ++s)
        locked = locked || Value(m_device, CAL, 0, P_CAL_FIRST + s) > 0;
    m_locked = locked;
    SetFieldDisabled(this, ID_WEIGHTING, locked);
    // The loop stops one short of GENERATOR_FIELDS; the channel field has its own rule below.
    for (int k = 0; k < GENERATOR_FIELDS - 1; ++k)
        SetFieldDisabled(this, ID_GENERATOR_FIRST + k, locked);
    // Channel Select also follows "All".
    SetFieldDisabled(this, ID_CHANNEL, locked || Value(m_device, IN, 0, P_ALL) != 0);
    SetButtonInactive(this, ID_ALL, locked);
    SetButtonInactive(this, ID_ON, locked);
    m_value.SetVisible(!locked);
}

// Applies a change of "All" without reading the calibration states again. It uses m_locked, so
// UpdateCalLock must have run before.
void DeviceEditPage::SetupPage::TonePage::UpdateChannelSelect()
{
    SetFieldDisabled(this, ID_CHANNEL, m_locked || Value(m_device, IN, 0, P_ALL) != 0);
}

bool DeviceEditPage::SetupPage::TonePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateSplTitle();
        // A calibration already running when the page opens locks the generator as well.
        UpdateCalLock();
        // Comes after UpdateCalLock because it reads the m_locked set there.
        UpdateChannelSelect();
        auto* unit = dynamic_cast<AvocetDevice*>(m_device);
        // A device that is not an AvocetDevice, or none, counts as normal rate, so strips 4 and 5
        // are shown.
        const bool high = unit && unit->IsHighRate();
        for (size_t n : {size_t{4}, size_t{5}})
            if (MeterStrip* strip = m_meters.Strip(n))
                strip->SetVisible(!high);
    } else if (code == NOTIFY_DEVICE_DATA) {
        // A hidden page skips the reading; the first device data after it is shown brings the
        // value up to date.
        if (IsVisible())
            UpdateSplValue();
    } else if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        const int32_t id = IdOf(link);
        if (id == P_WEIGHTING)
            UpdateSplTitle();
        else if (id == P_ALL)
            UpdateChannelSelect();
        else
            UpdateCalLock();
    }
    return FlipPageBall::Notify(code, sender, argument);
}
