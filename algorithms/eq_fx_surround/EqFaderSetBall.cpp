/*
 * Lets the user choose up to two of five equaliser bands and writes their parameter ids into the
 * editor's sub-page table, from which SubPageFaderId answers. ToggleBand edits the table and its
 * result goes to SetSubPage; a full fader update follows so that the faders take up the new ids.
 * The table is shared with the editor, and UpdateBandLeds and RowEmpty read the choice back from
 * its curve columns. Links to the curves trigger a refresh of the gain faders, since a gain is
 * withheld while its band has a filter curve.
 */
#include "algorithms/eq_fx_surround/EqFaderSetBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/eq/FormatFineFreq.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

// The numbers are offsets within a band's four ids and go straight into BandId, so they must keep
// the parameter order.
enum Role : int32_t { SWITCH = 0, CURVE = 1, FREQ = 2, GAIN = 3 };
// A chosen band's faders: frequency, gain, curve; the second chosen band's follow.
constexpr int32_t kColumns[] = {FREQ, GAIN, CURVE};
// The places of CURVE in kColumns for the lower and the higher chosen band. A curve id there
// stands for the whole band, as ToggleBand writes a band's three ids together.
constexpr size_t FIRST_CURVE_COLUMN = 2;
constexpr size_t SECOND_CURVE_COLUMN = 5;
constexpr size_t HZ_SUFFIX = 3;   // " Hz"

}  // namespace

EqFaderSetBall::EqFaderSetBall()
{
    for (ParamLink& link : m_curveLinks) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

EqFaderSetBall::~EqFaderSetBall()
{
    for (ParamLink& link : m_curveLinks)
        link.Unbind();
}

int32_t EqFaderSetBall::Value(int32_t id)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->OwnValue(id) : 0;
}

bool EqFaderSetBall::LinkOn()
{
    return m_layout.linkId >= 0 && Value(m_layout.linkId) != 0;
}

void EqFaderSetBall::SetSubPage(int32_t subPage)
{
    if (AlgoBall* editor = FindAlgoBall(this))
        editor->SetFaderSubPage(subPage);
}

void EqFaderSetBall::UpdateAllFaders(uint32_t mask)
{
    AlgoBall* editor = FindAlgoBall(this);
    if (DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr)
        device->UpdateFaders(mask);
}

bool EqFaderSetBall::Create(const EqFaderSetLayout& layout, std::span<FaderRow> table, int32_t firstCurveChannel,
                            int32_t curveChannels, int32_t channel, int32_t x, int32_t y, int32_t right,
                            UiBall* parent)
{
    m_layout = layout;
    m_table = table;
    m_first = m_second = -1;
    for (FaderRow& row : m_table)
        row.fill(FADER_NONE);
    bool ok = UiBall::Create(1, x, y, right - x, HEIGHT, UiLayout{}, true, parent);
    // The call stands before `&& ok`, here and below, so an earlier failure doesn't keep the later
    // children from being created.
    ok = m_panel.Create(0, 0, Width(), HEIGHT, COLOR_INSET, 0, this) && ok;
    UiTheme* theme = UiTheme::Current();
    for (int32_t k = 0; k < BANDS; ++k) {
        const std::string caption = std::to_string(k + 1);
        ButtonBall& button = m_bands[static_cast<size_t>(k)];
        ok = button.Create(FIRST_BAND_BUTTON + k, caption.c_str(), layout.buttonX + layout.buttonStep * k, 5,
                           SKIN_NORMAL, COLOR_ACCENT, this) && ok;
        if (theme)
            button.SetFont(theme->GetFont(UiTheme::FONT_BOLD_14));
    }
    AlgoBall* editor = FindAlgoBall(this);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // m_curveLinks has room for two channels; the second channel's band 3 lands in slot 5 + 2 = 7.
    const int32_t channels = std::clamp<int32_t>(curveChannels, 0, 2);
    for (int32_t c = 0; c < channels; ++c) {
        for (int32_t k = 0; k < BANDS; ++k) {
            const int32_t id = BandId(firstCurveChannel + c, k, CURVE);
            m_curveLinks[static_cast<size_t>(BANDS * c + k)].Bind(group ? group->GetParam(id) : nullptr);
        }
    }
    m_channel = static_cast<int16_t>(channel);
    if (layout.channelButton) {
        ok = m_channelButton.Create(CHANNEL_BUTTON, nullptr, Width() - 70, 5, SKIN_NORMAL, COLOR_FACE, this) && ok;
        m_channelButton.SetVisible(false);
        UpdateLinkState();
    }
    // Both buttons must be unlatched here, since ToggleBand would drop a latched one. The calls
    // also fill the table that SetSubPage then puts to use.
    ToggleBand(0);
    ToggleBand(BANDS - 1);
    SetSubPage(m_channel);
    UpdateAllFaders(DeviceBaseBall::ALL_FADERS);
    return ok;
}

int32_t EqFaderSetBall::ToggleBand(int32_t k)
{
    if (k < 0 || k >= BANDS)
        return -1;
    ButtonBall& button = m_bands[static_cast<size_t>(k)];
    if (button.IsSelected()) {
        // Only the dropped band's cells are emptied, and the other band stays on its faders: with
        // bands 1 and 5 chosen, dropping 1 leaves 5 in columns 3 to 5 and makes it m_first.
        for (size_t c = 0; c < m_table.size(); ++c) {
            for (int32_t& entry : m_table[c]) {
                for (int32_t role = SWITCH; role <= GAIN; ++role) {
                    if (entry == BandId(static_cast<int32_t>(c), k, role))
                        entry = FADER_NONE;
                }
            }
        }
        if (k == m_first)
            m_first = m_second;
        m_second = -1;
        button.SetSelected(false);
        const bool any = std::any_of(m_bands.begin(), m_bands.end(), [](const ButtonBall& b) { return b.IsSelected(); });
        return any ? m_channel : -1;
    }
    const int32_t latched = static_cast<int32_t>(
        std::count_if(m_bands.begin(), m_bands.end(), [](const ButtonBall& b) { return b.IsSelected(); }));
    // A third choice pushes out the older one: with 1 and then 5 chosen, pressing 3 releases 1 and
    // leaves 5 as the first choice and 3 as the second.
    if (latched >= 2) {
        if (m_first >= 0)
            m_bands[static_cast<size_t>(m_first)].SetSelected(false);
        m_first = m_second;
        m_second = static_cast<int16_t>(k);
    } else if (m_first >= 0) {
        m_second = static_cast<int16_t>(k);
    } else {
        m_first = static_cast<int16_t>(k);
    }
    button.SetSelected(true);
    for (size_t c = 0; c < m_table.size(); ++c) {
        FaderRow& row = m_table[c];
        row.fill(FADER_NONE);
        size_t column = 0;
        // Columns follow the band number, not the order of choice, so in that case band 3 gets
        // columns 0 to 2 and band 5 columns 3 to 5.
        for (int32_t b = 0; b < BANDS && column < row.size(); ++b) {
            if (!m_bands[static_cast<size_t>(b)].IsSelected())
                continue;
            for (const int32_t role : kColumns)
                row[column++] = BandId(static_cast<int32_t>(c), b, role);
        }
    }
    return m_channel;
}

void EqFaderSetBall::UpdateBandLeds()
{
    // The lights come from the editor's current sub-page and the table, not from m_first and
    // m_second; a sub-page outside the table turns them all off.
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sub = editor ? editor->m_FaderSubPage : -1;
    for (int32_t k = 0; k < BANDS; ++k) {
        bool lit = false;
        if (sub >= 0 && static_cast<size_t>(sub) < m_table.size()) {
            const FaderRow& row = m_table[static_cast<size_t>(sub)];
            const int32_t curve = BandId(sub, k, CURVE);
            lit = row[FIRST_CURVE_COLUMN] == curve || row[SECOND_CURVE_COLUMN] == curve;
        }
        m_bands[static_cast<size_t>(k)].SetSelected(lit);
    }
}

void EqFaderSetBall::UpdateBandTexts()
{
    for (int32_t k = 0; k < BANDS; ++k) {
        std::string text = FormatFineFreq(Value(BandId(m_channel, k, FREQ)));
        // The suffix is cut only with its space: "250 Hz" becomes "250", while a text ending in
        // "kHz" stays whole.
        if (text.size() >= HZ_SUFFIX && text.compare(text.size() - HZ_SUFFIX, HZ_SUFFIX, " Hz") == 0)
            text.resize(text.size() - HZ_SUFFIX);
        std::string& shown = m_texts[static_cast<size_t>(k)];
        if (shown != text) {
            shown = text;
            m_bands[static_cast<size_t>(k)].SetText(shown.c_str(), true);
        }
    }
}

void EqFaderSetBall::UpdateChannelButton()
{
    if (m_layout.channelButton) {
        const bool linked = LinkOn();
        // Linked channels are shown as channel 0. Otherwise the text names the channel a press
        // leads to, so channel 0 shows "R Ch".
        if (linked)
            m_channel = 0;
        else
            m_channelButton.SetTexts("Select", m_channel == 0 ? "R Ch" : "L Ch", nullptr);
        m_channelButton.SetVisible(!linked);
    }
    // A hidden strip leaves the faders to the page that is shown.
    if (IsVisible())
        SetSubPage(RowEmpty(m_channel) ? -1 : m_channel);
}

int32_t EqFaderSetBall::SubPageFaderId(int32_t subPage, int fader)
{
    if (subPage < 0 || static_cast<size_t>(subPage) >= m_table.size() || fader < 0
        || static_cast<size_t>(fader) >= m_table[0].size())
        return FADER_NONE;
    const int32_t id = m_table[static_cast<size_t>(subPage)][static_cast<size_t>(fader)];
    // Finds whether the id is a band's gain: with a first switch of 10 and a stride of 30, id 59
    // has offset 49, which is 19 within its channel and role 3, so its curve is id 57.
    const int32_t offset = id - m_layout.firstSwitch;
    const bool bandGain = offset >= 0 && m_layout.channelStride > 0 && offset % m_layout.channelStride < 4 * BANDS
                          && offset % m_layout.channelStride % 4 == GAIN;
    return bandGain && IsFilterCurve(Value(id - GAIN + CURVE)) ? FADER_NONE : id;
}

bool EqFaderSetBall::RowEmpty(int32_t channel) const
{
    if (channel < 0 || static_cast<size_t>(channel) >= m_table.size())
        return true;
    const FaderRow& row = m_table[static_cast<size_t>(channel)];
    return row[FIRST_CURVE_COLUMN] == FADER_NONE && row[SECOND_CURVE_COLUMN] == FADER_NONE;
}

void EqFaderSetBall::UpdateChannel(int32_t channel)
{
    m_channel = static_cast<int16_t>(channel);
    // The sub-page is set before the lights are updated, as UpdateBandLeds looks at the editor's
    // sub-page.
    SetSubPage(RowEmpty(m_channel) ? -1 : m_channel);
    UpdateBandLeds();
    UpdateAllFaders(DeviceBaseBall::ALL_FADERS);
    UpdateBandTexts();
}

void EqFaderSetBall::GetSelection(int32_t& first, int32_t& second) const
{
    first = m_first;
    second = m_second;
}

void EqFaderSetBall::SetSelection(int32_t first, int32_t second)
{
    // Numbers outside 0 to 4 become -1, and the second is dropped when it repeats the first or
    // there is no first: (2, 2) gives 2 and -1, (-1, 3) gives -1 and -1. The table isn't changed
    // here.
    const auto band = [](int32_t k) { return static_cast<int16_t>(k >= 0 && k < BANDS ? k : -1); };
    m_first = band(first);
    m_second = m_first >= 0 && band(second) != m_first ? band(second) : int16_t{-1};
    for (int32_t k = 0; k < BANDS; ++k)
        m_bands[static_cast<size_t>(k)].SetSelected(k == m_first || k == m_second);
}

void EqFaderSetBall::UpdateLinkState()
{
    if (m_layout.channelButton && LinkOn())
        m_channel = 0;
    UpdateChannelButton();
    UpdateBandLeds();
}

bool EqFaderSetBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_ACTIVATED:
        if (sender && sender->GetParent() == this) {
            const int32_t k = sender->GetId() - FIRST_BAND_BUTTON;
            if (sender != &m_channelButton && k >= 0 && k < BANDS) {
                SetSubPage(ToggleBand(k));
                UpdateAllFaders(DeviceBaseBall::ALL_FADERS);
                return true;
            }
            if (sender == &m_channelButton) {
                m_channel = static_cast<int16_t>(1 - m_channel);
                UpdateChannelButton();
                UpdateBandLeds();
                if (m_onChannel)
                    m_onChannel(m_channel);
                UpdateAllFaders(DeviceBaseBall::ALL_FADERS);
                UpdateBandTexts();
                return true;
            }
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            // Of a band's faders just the gain depends on the curve's value, so the rest needn't
            // be refreshed.
            UpdateAllFaders(GAIN_FADERS);
            return true;
        }
        break;
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0) {
            // The strip binds links to curves alone, so the channel link and the frequencies are
            // read again when the page becomes active.
            if (m_layout.channelButton)
                UpdateLinkState();
            UpdateBandTexts();
        }
        break;
    default:
        break;
    }
    return UiBall::Notify(code, sender, argument);
}
