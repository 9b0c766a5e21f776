#include "algorithms/dynamics/AlgoIoliteBall.h"

#include "algorithms/dynamics/ParamGroupIolite.h"
#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandEqView.h"
#include "device/multiband/MultibandGainStrip.h"
#include "device/multiband/MultibandLabels.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

constexpr int32_t TAB_COLUMN_WIDTH = 70;
constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_WIDTH = 380;
constexpr int32_t METER_COLUMN = 125;
constexpr uint8_t NO_TYPE = 255;

constexpr FaderRow kFaderPages[] = {
    {0, 1, 114, 115, FADER_NONE, FADER_NONE},
    {110, 111, 108, 109, FADER_NONE, FADER_NONE},
    {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
// Sub-pages 0..4 name channel A's EQ; the editor moves them to the channel the EQ page selects.
constexpr FaderRow kFaderSubPages[] = {
    {66, 74, 78, FADER_NONE, FADER_NONE, FADER_NONE},
    {67, 75, 79, FADER_NONE, FADER_NONE, FADER_NONE},
    {65, 73, 77, FADER_NONE, FADER_NONE, FADER_NONE},
    {66, 67, 65, FADER_NONE, FADER_NONE, FADER_NONE},
    {74, 75, 73, 78, 79, 77},
    {14, 19, 24, 29, 34, 124},
    {15, 20, 25, 30, 35, 125},
    {16, 21, 26, 31, 36, 126},
    {17, 22, 27, 32, 37, 127},
    {18, 23, 28, 33, 38, 128},
    {39, 44, 49, 54, 59, 129},
    {40, 45, 50, 55, 60, 130},
    {41, 46, 51, 56, 61, 131},
    {42, 47, 52, 57, 62, 132},
    {43, 48, 53, 58, 63, 133},
    {5, 6, 7, 8, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, kFaderSubPages};
static_assert(CheckFaderMap(kFaders));

// The filter of the band whose gain is on a fader (channel A's ids).
int32_t FilterOfGain(int32_t gainId)
{
    return gainId - 2;
}

}  // namespace

AlgoIoliteBall::AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    m_FaderPageCount = 4;
    for (ParamLink& link : m_crossovers)
        link.SetOwner(this);
}

AlgoIoliteBall::~AlgoIoliteBall() = default;

int32_t AlgoIoliteBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    // As the fields show it, held to the range.
    return ParamGroupBase::ShownValue(device, m_PresetType, m_ParamGroup, id);
}

FlipPageBall& AlgoIoliteBall::Page(int32_t tab)
{
    switch (tab) {
    case TAB_LOUDNESS: return m_loudness;
    case TAB_EQ: return m_eq;
    case TAB_FIVE_BAND: return m_fiveBand;
    case TAB_LIMIT: return m_limit;
    default: return m_main;
    }
}

bool AlgoIoliteBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    for (UiBall* up = parent; up; up = up->GetParent())
        if (auto* page = dynamic_cast<FlipPageBall*>(up)) {
            page->Tab().SetTabColor(COLOR_INSET, 0);
            break;
        }
    const int32_t w = Width(), h = Height();
    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    const char* name = device ? device->GetAlgorithmName(m_ParamGroup) : nullptr;
    bool ok = m_tabColumn.Create(0, 0, TAB_COLUMN_WIDTH, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this, name, group) && ok;
    ok = m_loudness.CreatePage(TAB_LOUDNESS, 14, 64, pages, this, group) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 120, pages, this, group) && ok;
    ok = m_fiveBand.CreatePage(TAB_FIVE_BAND, 14, 176, pages, this, group) && ok;
    ok = m_limit.CreatePage(TAB_LIMIT, 14, 232, pages, this, group) && ok;

    UiTheme* theme = UiTheme::Current();
    const auto font = [theme](UiTheme::FontId f) { return theme ? theme->GetFont(f) : nullptr; };
    const uint8_t aux = static_cast<uint8_t>(m_DynMeterModule);
    ok = m_stripTitle.CreateText(w - METER_COLUMN, 5, METER_COLUMN, 10, MultibandGainStrip::Title(0),
                                 font(UiTheme::FONT_BOLD_10), DT_CENTER, COLOR_TEXT, this) && ok;
    ok = m_strip.CreateWide(9, aux, nullptr, w - METER_COLUMN, 15, METER_COLUMN, 133, this) && ok;
    m_strip.SetHeader(false);
    ok = m_limiter.Create(12, aux, nullptr, w - METER_COLUMN, h - 230, METER_COLUMN, 60, this) && ok;
    m_limiter.SetHeader(false);
    m_limiter.SetScaleLabel("Limit");
    ok = m_small.Create(3, aux, nullptr, w - 85, h - 178, 80, 15, this) && ok;
    m_small.SetHeader(false);
    ok = m_inOut.CreateWide(1, static_cast<uint8_t>(m_LevelMeterModule), "  Input            Output", w - METER_COLUMN,
                            h - 190, METER_COLUMN, 185, this) && ok;
    ok = m_correctionBox.Create(1, PAGE_LEFT, h - 90, PAGE_WIDTH, 90, 0, false, this) && ok;
    m_correctionBox.SetOwned(false);
    ok = m_correction.Create(10, aux, nullptr, 0, 10, PAGE_WIDTH, 80, &m_correctionBox) && ok;

    for (uint8_t n = 1; n <= 10; ++n)
        m_strip.AddMeter(nullptr, n, 5, 30, 2);
    UpdateBandGainStrip();
    m_strip.CenterMetersAroundScale();
    m_strip.SetInverted(true);
    m_limiter.AddShortMeter(nullptr, 13, 35);
    m_limiter.AddShortMeter(nullptr, 14, 35);
    m_limiter.CenterMeters();
    m_small.AddMeter("L", 11, 10, 30, 5);
    m_small.AddMeter("R", 12, 10, 30, 5);
    m_small.CenterMeters();
    m_inOut.AddMeter("L", static_cast<uint8_t>(m_InMeterBase), 10, 30, 5);
    m_inOut.AddMeter("R", static_cast<uint8_t>(m_InMeterBase + 1), 10, 30, 5);
    m_inOut.AddMeter(nullptr, static_cast<uint8_t>(m_OutMeterBase), 10, 30, 5);
    m_inOut.AddMeter(nullptr, static_cast<uint8_t>(m_OutMeterBase + 1), 10, 30, 5);
    m_inOut.CenterMetersAroundScale();
    m_inOut.SetSecondaryMeter(true, 16);
    m_correction.AddShortMeter("Gain Correction L", 15, 160);
    m_correction.AddSpace(20);
    m_correction.AddShortMeter("Gain Correction R", 16, 160);
    m_correction.CenterMeters();

    for (int k = 0; k < 4; ++k)
        m_crossovers[static_cast<size_t>(k)].Bind(group ? group->GetParam(ParamGroupIolite::XOVER_LO + k) : nullptr);
    UpdateBandStripBars();
    m_main.SetActive(true);
    return ok;
}

void AlgoIoliteBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_loudness),
                            static_cast<FlipPageBall*>(&m_eq), static_cast<FlipPageBall*>(&m_fiveBand),
                            static_cast<FlipPageBall*>(&m_limit)})
        p->SetActive(false);
    page.SetActive(true);
}

void AlgoIoliteBall::UpdateChannelMode()
{
    m_main.UpdateChannelLabels();
    m_loudness.UpdateChannelMode();
    m_eq.UpdateChannelLabels();
    m_fiveBand.UpdateChannelLabels();
    m_limit.UpdateChannelMode();
    UpdateBandGainStrip();
    // Every field's name may carry a new channel suffix.
    Invalidate();
    const int32_t m = MultibandLabels::HeldMode(Value(ParamGroupIolite::CHANNEL_MODE));
    const char* title = MultibandGainStrip::Title(m);
    if (!title)
        return;
    if (m == 0 || m == 2) {
        SetChannelsStereo(0);
        SetChannelsStereo(1);
    } else {
        for (int set = 0; set < CHANNEL_SETS; ++set) {
            m_ChannelLabels[set][0] = "A";
            m_ChannelLabels[set][1] = "B";
        }
        ++m_ChannelSetCount;
    }
    m_stripTitle.SetText(title, true);
}

void AlgoIoliteBall::UpdateBandGainStrip()
{
    MultibandGainStrip::ShowOffsets(m_strip, [this](int32_t id) { return Value(id); });
}

void AlgoIoliteBall::UpdateBandStripBars()
{
    MultibandGainStrip::ShowBars(m_strip, [this](int32_t id) { return Value(id); });
}

bool AlgoIoliteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateChannelMode();
        else
            SetFaderSubPage(-1);
        break;
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetId() >= TAB_MAIN && sender->GetId() <= TAB_LIMIT
            && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender) && sender->GetParent() == this) {
            const int32_t tab = sender->GetId();
            if (tab != TAB_FIVE_BAND)
                SetFaderSubPage(-1);
            ShowPage(Page(tab));
            m_correctionBox.SetVisible(tab == TAB_LOUDNESS);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED: {
        const Param* param = reinterpret_cast<const Param*>(argument);
        ParamGroupBase* group = GetDevice() ? GetDevice()->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
        if (group && param && param == group->GetParam(ParamGroupIolite::CHANNEL_MODE)
            && sender && sender != &m_fiveBand && sender != &m_loudness) {
            UpdateChannelMode();
            UpdateFadersNotShowing(ParamGroupIolite::CHANNEL_MODE);
            return true;
        }
        if (sender == &m_fiveBand || sender == &m_loudness) {
            UpdateBandGainStrip();
            return true;
        }
        if (sender == this) {
            UpdateBandStripBars();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoIoliteBall::GetFaderParam(int fader, ParamAddress& address)
{
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (m_FaderSubPage >= 0) {
        kFaders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address);
        const bool eqOrXovers = m_FaderSubPage <= 4 || m_FaderSubPage == 15;
        if (eqOrXovers && address.id >= 0 && address.type != NO_TYPE) {
            const int32_t channel = m_eq.SelectedChannel();
            int32_t id = address.id;
            if (id == 67 || id == 75 || id == 79) {
                const int32_t filter = Value(FilterOfGain(id) + 16 * channel);
                const MultibandEqView::FilterClass cls = MultibandEqView::ClassOf(filter);
                if (cls == MultibandEqView::FILTER_CUT)
                    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
                else if (cls == MultibandEqView::FILTER_NOTCH)
                    ++id;
            }
            if (address.type != NO_TYPE) {
                if (id >= 64 && id <= 80)
                    id += 16 * channel;
                address.id = id;
            }
        }
    } else if (!kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address)) {
        GetDefaultFaderParam(fader, address);
    }
    ValidateFaderParam(address);
    // As the table editors answer: a sub-page always owns its faders, a page only where it names one.
    return m_FaderSubPage >= 0 || !address.IsNone();
}

bool AlgoIoliteBall::ValidateFaderParam(ParamAddress& address)
{
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    const int32_t m = MultibandLabels::HeldMode(Value(ParamGroupIolite::CHANNEL_MODE));
    const int32_t id = address.id;
    const bool oneChannel = m == 0 || m == 4 || m == 5;
    bool off = false;
    if (id == 1)
        off = m == 4 || m == 5;
    else if (id == 10)
        off = m != 1;
    else if ((id >= 39 && id <= 63) || (id >= 82 && id <= 84) || (id >= 90 && id <= 92) || (id >= 94 && id <= 96)
             || id == 106 || (id >= 129 && id <= 133))
        off = oneChannel;
    else if (id == 109 || id == 111)
        off = Value(ParamGroupIolite::LIMIT_LINK) != 0;
    else if (id == 115)
        off = m == 0 || m == 2;
    if (!off)
        return false;
    address.id = -1;
    return true;
}
