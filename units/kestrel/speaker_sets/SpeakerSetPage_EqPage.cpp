/*
 * Lets the user edit the equaliser bands of one speaker set's channels. Each channel has its own
 * graph, band buttons, fader set and bypass button, stacked in the same places, and the page makes
 * just the selected channel's visible. The values live in the device's parameters: ParamLinks
 * report a change, and the widgets then read the values again. The fader sets compete for the same
 * device faders, so one must release them before another takes them. Copy and paste go through a
 * clipboard that the pages share.
 */
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "device/DeviceBaseBall.h"
#include "device/params/FrequencyStepTable.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/speaker_sets/KestrelEqBands.h"

#include <algorithm>
#include <iterator>

namespace {

using EqPage = SpeakerSetPage::EqPage;

constexpr uint8_t OUT_TYPE = SpeakerSetPage::OUT_TYPE, OUT_GROUP = SpeakerSetPage::OUT_GROUP;
// A button is wider than the 64-pixel step between buttons, so neighbours overlap by 14 pixels.
// What must fit the step is the drawn face: Draw ends it at 3 + (78 - 15) = 66, and the next
// button's face begins at 64 + 3 = 67.
constexpr int32_t BAND_WIDTH = 78, BAND_HEIGHT = 92;
constexpr int32_t METER_BASE = 112;   // + 8 set + channel: a channel's post-EQ meter
// The labels stand 15 pixels apart for 3 dB, or 5 pixels per dB. Counting from 19 dB at the plot's
// top, y = 2, zero falls at 2 + 19 * 5 = 97, where DrawGrid rules the line for "0". Changing a
// limit or the label spacing alone would part the curve from the grid.
constexpr double PLOT_MIN_DB = -16.0, PLOT_MAX_DB = 19.0;
constexpr int32_t CURVE_OPACITY = 192;
constexpr int32_t GRID_OPACITY = 64;
constexpr UiColor BLACK = 0x000000;
constexpr const char* kDbLabels[] = {"+", "15", "12", "9", "6", "3", "0", "3", "6", "9", "12", "15"};
constexpr const char* kFreqLabels[] = {"25", "40", "80", "125", "230", "400", "700", "1.3k", "2k", "4k", "6k", "10k"};

// Gives null without a device or without the group, so callers can pass on whatever FindDeviceBall
// returned and test just the result.
Param* FindOut(DeviceBaseBall* device, int32_t id)
{
    ParamGroupBase* g = device ? device->GetParamGroup(OUT_TYPE, OUT_GROUP) : nullptr;
    return g ? g->GetParam(id) : nullptr;
}

// Without a device this reads 0, which is also a real value: not bypassed, or band off. Code that
// must tell the two apart checks the device first, as the graph's Draw does.
int32_t ReadOut(DeviceBaseBall* device, int32_t id)
{
    return device ? device->GetParamValue(OUT_TYPE, OUT_GROUP, id) : 0;
}

std::string ValueText(DeviceBaseBall* device, int32_t id)
{
    Param* param = FindOut(device, id);
    ParamGroupBase* g = param ? param->GetGroup() : nullptr;
    return g ? g->GetValueText(device, param, ReadOut(device, id)) : std::string();
}

// The values run band by band, four to a band: filter type, frequency step, a third value that the
// buttons show as text, and on/off. Entry 9 is therefore the frequency of band 2, counted from 0.
// Copy and paste rely on this order matching the parameter ids.
std::array<int32_t, EqPage::BAND_VALUES> ReadBands(DeviceBaseBall* device, int32_t channelBase)
{
    std::array<int32_t, EqPage::BAND_VALUES> values{};
    for (int32_t k = 0; k < EqPage::BAND_VALUES; ++k)
        values[static_cast<size_t>(k)] = ReadOut(device, channelBase + SpeakerSetPage::P_BANDS + k);
    return values;
}

}   // namespace

EqPage::Clipboard& SpeakerSetPage::EqPage::GetClipboard()
{
    // One clipboard serves the whole program, so bands copied on one set's page can be pasted on
    // another's. Constructing a further page discards what was copied.
    static Clipboard clipboard;
    return clipboard;
}

// ---- the graph ----

bool SpeakerSetPage::EqPage::CurveGraphBall::Create(int32_t set, int32_t channel, int32_t x, int32_t y, int32_t width,
                                                    int32_t height, UiBall* parent)
{
    m_base = ChannelBase(set, channel);
    const bool ok = UiBall::CreateMember(1, x, y, width, height, parent);
    DeviceBaseBall* device = FindDeviceBall(parent);
    m_curve.SetRangeDb(PLOT_MIN_DB, PLOT_MAX_DB);
    // The graph owns the links, so a change comes back to its Notify with the graph itself as
    // sender, which is the test made there. A value the curve depends on but that is not bound
    // here would change without a redraw.
    m_bypass.SetOwner(this);
    m_bypass.SetNotify(true);
    m_bypass.Bind(FindOut(device, m_base));
    for (int32_t k = 0; k < BAND_VALUES; ++k) {
        ParamLink& link = m_links[static_cast<size_t>(k)];
        link.SetOwner(this);
        link.SetNotify(true);
        link.Bind(FindOut(device, m_base + P_BANDS + k));
    }
    return ok;
}

bool SpeakerSetPage::EqPage::CurveGraphBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

void SpeakerSetPage::EqPage::CurveGraphBall::DrawGrid(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    const int32_t w = Width(), h = Height();
    const UiColor line = theme->Color(COLOR_FACE);
    const auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b, UiColor color, int32_t opacity) {
        const UiRect rect(l, t, r, b);
        UiFillRect(x, y, canvas, &rect, color, opacity);
    };
    fill(0, 0, w, h, line, 255);   // the 2-pixel frame around what follows
    fill(2, 2, w - 2, h - 2, theme->Color(COLOR_BACKGROUND), 255);
    // The order of the fills matters, as each opaque one covers what lies under it: first the
    // black strips for the labels, then the one-pixel lines along their inner edges.
    fill(2, 2, 20, h - 2, BLACK, 255);
    fill(2, h - 18, w - 2, h - 2, BLACK, 255);
    fill(19, 2, 20, h - 18, line, 255);
    fill(20, h - 19, w - 2, h - 18, line, 255);
    const UiColor text = AdjustLuminance(0xFFFFFF, -40);
    const Font* font = theme->GetFont(UiTheme::FONT_BOLD_9);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kDbLabels)); ++i) {
        const int32_t top = 2 + 15 * i;
        UiDrawText(x, y, canvas, kDbLabels[i], UiRect(2, top, 19, top + 12), DT_CENTER, text, font, 255);
        // The line belongs to the label before this one, so every other label gets one: i = 7
        // rules y = 97, through the "0" whose box runs from 92 to 104. The height test keeps lines
        // out of the frequency strip when the graph is low.
        if (i % 2 == 1 && 7 + 15 * (i - 1) < h - 18)
            fill(20, 7 + 15 * (i - 1), w - 2, 8 + 15 * (i - 1), line, GRID_OPACITY);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kFreqLabels)); ++i) {
        const int32_t left = 18 + 24 * i;
        UiDrawText(x, y, canvas, kFreqLabels[i], UiRect(left, h - 16, left + 22, h - 2), DT_CENTER, text, font, 255);
        // Here too every other label gets a line: i = 2 puts "80" between x = 66 and 88 and its
        // line at 74, while "40" and "125" have none.
        if (i % 2 == 0)
            fill(26 + 24 * i, 2, 27 + 24 * i, h - 18, line, GRID_OPACITY);
    }
}

bool SpeakerSetPage::EqPage::CurveGraphBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = UiBall::Draw(x, y, canvas);
    if (!UiTheme::Current())
        return drawn;
    ++m_draws;
    DrawGrid(x, y, canvas);
    DeviceBaseBall* device = FindDeviceBall(this);
    // Emptied before the early return, so that a bypassed graph keeps no bands from its last draw.
    m_bands = EqBandList{};
    // A bypassed channel shows the grid alone.
    if (!device || ReadOut(device, m_base) != 0)
        return drawn;
    // The bands are read from the device at each draw, which is why Notify need only invalidate.
    // The rectangle and the response have to be set before the curve and markers are drawn from
    // them.
    m_bands = KestrelEqBands(ReadBands(device, m_base));
    m_curve.SetRect(18, 2, Width() - 18, Height() - 18);
    m_curve.ComputeResponse(m_bands);
    m_curve.DrawCurve(x, y, canvas, m_bands, COLOR_FACE, CURVE_OPACITY);
    m_curve.DrawMarkers(x, y, canvas, m_bands);
    return drawn;
}

// ---- the band buttons ----

bool SpeakerSetPage::EqPage::ParamTextButton::Create(int32_t id, int32_t filterId, int32_t x, int32_t y, UiBall* parent)
{
    m_filterId = filterId;
    const bool ok = InvisibleButtonBall::Create(id, x, y, BAND_WIDTH, BAND_HEIGHT, parent);
    DeviceBaseBall* device = FindDeviceBall(parent);
    for (int32_t k = 0; k < 4; ++k) {
        ParamLink& link = m_links[static_cast<size_t>(k)];
        link.SetOwner(this);
        link.SetNotify(true);
        link.Bind(FindOut(device, filterId + k));
    }
    // Taken straight from the band's on/off value, so the first draw is right before any change
    // has been reported.
    m_latched = ReadOut(device, filterId + 3) != 0;
    return ok;
}

// Changes the look alone and leaves the parameter as it is; the page's Notify writes that. Calling
// it with the present state costs no redraw.
void SpeakerSetPage::EqPage::ParamTextButton::SetLatched(bool on)
{
    if (m_latched != on) {
        m_latched = on;
        Invalidate();
    }
}

// The order differs from that of the parameters: frequency first, then the third value, and the
// filter type last, by name.
std::array<std::string, 3> SpeakerSetPage::EqPage::ParamTextButton::Lines()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    return {ValueText(device, m_filterId + 1), ValueText(device, m_filterId + 2),
            KestrelEqFilterName(ReadOut(device, m_filterId))};
}

bool SpeakerSetPage::EqPage::ParamTextButton::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        SetLatched(ReadOut(FindDeviceBall(this), m_filterId + 3) != 0);
        // Needed even when the latch stays as it was, because the link may be reporting a new
        // frequency or filter type, which alters just the text.
        Invalidate();
        return true;
    }
    return InvisibleButtonBall::Notify(code, sender, argument);
}

bool SpeakerSetPage::EqPage::ParamTextButton::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = InvisibleButtonBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    const int32_t w = Width(), h = Height();
    const auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b, UiColor color, int32_t opacity) {
        const UiRect rect(l, t, r, b);
        UiFillRect(x, y, canvas, &rect, color, opacity);
    };
    // The shade reaches to x = 72 and y = 84 on a 78 by 92 button, while the face ends at 66 and
    // 78. It therefore shows as a border to the right of and below a latched face.
    if (m_latched)
        fill(6, 6, w - 6, h - 8, BLACK, 48);
    const int32_t r = 3 + (w - 15), b = 3 + (h - 17);
    fill(3, 3, r, b, BLACK, 128);
    fill(3, 3, r, b, theme->Color(COLOR_INSET), 255);
    // One pixel smaller on each side than the fill before it, which leaves that fill visible as an
    // outline.
    fill(4, 4, r - 1, b - 1, theme->Color(m_latched ? COLOR_SELECTED : COLOR_FACE), 255);
    const std::array<std::string, 3> lines = Lines();
    const Font* font = theme->GetFont(UiTheme::FONT_BOLD_11);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t top = 10 + 16 * static_cast<int32_t>(i);
        UiDrawText(x, y, canvas, lines[i].c_str(), UiRect(3, top, r, top + 14), DT_CENTER, theme->Color(COLOR_TEXT),
                   font, 255);
    }
    return drawn;
}

// ---- the fader set ----

SpeakerSetPage::EqPage::FaderSetBall::~FaderSetBall()
{
    // The overlays are members of this object and may still be children of the device's fader
    // fields, so they must leave those before they are destroyed.
    ReleaseFaders();
}

void SpeakerSetPage::EqPage::FaderSetBall::ReleaseFaders()
{
    // Passing false for keepTouched makes this cover six faders, whatever the last assignment
    // kept, and resets m_keepTouched. AssignFaders returns early without a device, so the loop
    // below takes off any overlay it did not reach. The selected band is left alone, so it can
    // still be handed to another channel's set.
    if (m_assigned)
        AssignFaders(false, false);
    for (int k = 0; k < OVERLAYS; ++k)
        DetachOverlay(k);
}

bool SpeakerSetPage::EqPage::FaderSetBall::Create(int32_t channelBase, int32_t x, int32_t y, int32_t width,
                                                  UiBall* parent)
{
    m_base = channelBase;
    bool ok = UiBall::CreateMember(1, x, y, width, 70, parent);
    ok = m_panel.Create(0, 0, width, 70, COLOR_INSET, 0, this) && ok;
    DeviceBaseBall* device = FindDeviceBall(parent);
    for (int32_t i = 0; i < BANDS; ++i) {
        // A first caption only: RefreshCaptions puts the band's frequency in its place. The single
        // character suits at most nine bands.
        char caption[4] = {static_cast<char>('1' + i), 0};
        ok = m_buttons[static_cast<size_t>(i)].Create(ID_FIRST_BUTTON + i, caption, 14 + 63 * i, 5, SKIN_NORMAL,
                                                      COLOR_ACCENT, &m_panel) && ok;
        // Links the filter type and frequency of each band: band 2 uses links 4 and 5 for the
        // values 8 and 9 past P_BANDS.
        for (int32_t k = 0; k < 2; ++k) {
            ParamLink& link = m_links[static_cast<size_t>(2 * i + k)];
            link.SetOwner(this);
            link.Bind(FindOut(device, m_base + P_BANDS + 4 * i + k));
        }
    }
    // The overlays, as large as the device's first fader field; they join a field only while the
    // fader set holds its fader.
    const FaderField* first = device ? device->GetFaderField(0) : nullptr;
    const int32_t fw = first ? std::max(first->Width(), 1) : 1, fh = first ? std::max(first->Height(), 1) : 1;
    for (UiBall& overlay : m_overlays) {
        ok = overlay.Create(1, 0, 0, fw, fh, 0, true, nullptr) && ok;
        // The overlay is an element of m_overlays, so its lifetime belongs to this object and not
        // to a parent. AttachOverlay sets the flag again after AddChild for the same reason.
        overlay.SetOwned(false);
    }
    return ok;
}

void SpeakerSetPage::EqPage::FaderSetBall::AttachOverlay(int k)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    FaderField* field = device ? device->GetFaderField(k) : nullptr;
    // Refresh can run many times while the set holds the faders, so an overlay that is already
    // attached must not be added again.
    if (!field || m_attached[static_cast<size_t>(k)])
        return;
    UiBall& overlay = m_overlays[static_cast<size_t>(k)];
    // Create sized the overlays after the first field; this fits each one to the field it actually
    // covers, and never below one pixel.
    overlay.Resize(std::max(field->Width(), 1), std::max(field->Height(), 1));
    overlay.Move(0, 0);
    if (field->AddChild(&overlay)) {
        overlay.SetOwned(false);
        m_attached[static_cast<size_t>(k)] = true;
    }
}

void SpeakerSetPage::EqPage::FaderSetBall::DetachOverlay(int k)
{
    if (!m_attached[static_cast<size_t>(k)])
        return;
    m_overlays[static_cast<size_t>(k)].Detach();
    m_attached[static_cast<size_t>(k)] = false;
}

void SpeakerSetPage::EqPage::FaderSetBall::RefreshCaptions()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device)
        return;
    for (int32_t i = 0; i < BANDS; ++i) {
        const int32_t step = ReadOut(device, m_base + P_BANDS + 4 * i + 1);
        m_buttons[static_cast<size_t>(i)].SetText(FrequencyStepTable::FormatFrequencyStep(step).c_str(), true);
    }
}

void SpeakerSetPage::EqPage::FaderSetBall::ToggleBand(int32_t band)
{
    // Pressing the selected band again gives -1, meaning no band. The buttons do not follow until
    // SelectBand is called, as Notify does next.
    m_band = m_band == band ? -1 : band;
}

void SpeakerSetPage::EqPage::FaderSetBall::SelectBand(int32_t band)
{
    // With -1 no index matches, so every button is deselected.
    m_band = band;
    for (int32_t i = 0; i < BANDS; ++i)
        m_buttons[static_cast<size_t>(i)].SetSelected(i == band);
}

// Takes the faders for the selected band or gives them back, one by one, keeping overlay and
// override in step. The first three faders carry the band's first three values: band 2 maps faders
// 0 to 2 to the values 8 to 10 past P_BANDS. The on/off value gets no fader, as the band buttons
// switch it.
void SpeakerSetPage::EqPage::FaderSetBall::AssignFaders(bool active, bool keepTouched)
{
    m_keepTouched = keepTouched;
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device)
        return;
    // With the touched parameter kept, the sixth fader stays the device's.
    const int n = keepTouched ? 5 : 6;
    for (int k = 0; k < n; ++k) {
        if (active) {
            FaderAssignment assignment;
            if (k < 3 && m_band >= 0) {
                assignment.address = ParamAddress{OUT_TYPE, OUT_GROUP, m_base + P_BANDS + 4 * m_band + k};
            } else {
                // Faders past the third are overridden as well, with no band value behind them, so
                // they do not go on working the device's own parameters under an overlay.
                assignment.address = ParamAddress{255, 255, -1};
                assignment.minimum = -1;
                assignment.maximum = -1;
            }
            AttachOverlay(k);
            device->SetFaderOverride(k, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        } else {
            DetachOverlay(k);
            device->SetFaderOverride(k, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
        }
    }
    m_assigned = active;
    // One bit for each of the six faders, refreshed once after the loop rather than at each
    // override.
    device->UpdateFaders(0x3F);
}

void SpeakerSetPage::EqPage::FaderSetBall::Refresh(bool keepTouched)
{
    // Without a selected band this releases the faders instead of taking them.
    AssignFaders(m_band >= 0, keepTouched);
    RefreshCaptions();
}

bool SpeakerSetPage::EqPage::FaderSetBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The page has a fader set for each channel, and they all use the same faders, so a hidden one
    // must leave this alone. The notification still goes on to the base class below.
    if (code == NOTIFY_PAGE_ACTIVE && IsVisible()) {
        if (argument != 0)
            Refresh(m_keepTouched);
        else
            ReleaseFaders();
    } else if (code == NOTIFY_ACTIVATED && sender && sender->GetId() >= ID_FIRST_BUTTON
               && sender->GetId() < ID_FIRST_BUTTON + BANDS) {
        ToggleBand(sender->GetId() - ID_FIRST_BUTTON);
        SelectBand(m_band);
        AssignFaders(m_band >= 0, m_keepTouched);
        return true;
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RefreshCaptions();
        // Bit 1 is the second fader, the one that carries the selected band's frequency.
        if (DeviceBaseBall* device = FindDeviceBall(this))
            device->UpdateFaders(1u << 1);
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- the page ----

SpeakerSetPage::EqPage::EqPage()
{
    // Every EQ page starts the program's clipboard empty.
    GetClipboard() = Clipboard{};
}

SpeakerSetPage::EqPage::~EqPage() = default;

bool SpeakerSetPage::EqPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect,
                                        UiBall* parent)
{
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    m_base = SetBase(m_set);
    m_device = FindDeviceBall(parent);
    // From here on each step is called before ok is tested, so one failure makes the result false
    // but does not keep the remaining widgets from being created.
    bool ok = AddPage(id, "Eq", tabX, tabY, SKIN_NORMAL, COLOR_INSET, rect, parent);
    const int32_t w = Width(), h = Height();
    ok = m_panel.Create(7, 7, w - 70, h - 20, COLOR_INSET, 0, this) && ok;
    const int32_t pw = m_panel.Width(), ph = m_panel.Height();
    if (Param* select = FindOut(m_device, m_base + P_CHANNEL_SELECT)) {
        m_selectField = std::make_unique<ParamField>();
        ok = m_selectField->Create(select, pw - 110, 10, 100, &m_panel) && ok;
        m_select = m_selectField.get();
        m_selectLink.SetOwner(this);
        m_selectLink.Bind(select);
    } else {
        ok = false;
    }
    ok = m_copy.Create(ID_COPY, "Copy", pw - 80, 80, SKIN_NORMAL, COLOR_SELECTED, &m_panel) && ok;
    ok = m_paste.Create(ID_PASTE, "Paste", pw - 80, 140, SKIN_NORMAL, COLOR_SELECTED, &m_panel) && ok;
    for (int32_t c = 0; c < CHANNELS; ++c) {
        Channel& channel = m_channels[static_cast<size_t>(c)];
        const int32_t k = ChannelBase(m_set, c);
        // The channels' widgets get the same positions and, for the band buttons, the same ids.
        // Visibility alone decides which channel is seen, and Notify has to find a button by
        // channel and index.
        ok = channel.graph.Create(m_set, c, 10, 10, pw - 130, ph - 160, &m_panel) && ok;
        for (int32_t i = 0; i < BANDS; ++i) {
            const int32_t filterId = k + P_BANDS + 4 * i;
            // A missing parameter leaves this slot null, so code that walks the bands must test
            // each pointer.
            if (!FindOut(m_device, filterId)) {
                SysLog::Write("ERROR: no paramlink ");
                continue;
            }
            auto button = std::make_unique<ParamTextButton>();
            ok = button->Create(ID_FIRST_BAND + i, filterId, 6 + 64 * i, h - 160, &m_panel) && ok;
            channel.bands[static_cast<size_t>(i)] = std::move(button);
        }
        ok = channel.faders.Create(k, 7, h - 65, pw, this) && ok;
        channel.bypass = std::make_unique<ParamButton>();
        if (Param* bypass = FindOut(m_device, k))
            ok = channel.bypass->Create(bypass, w - 144, h - 60, SKIN_NORMAL, this) && ok;
        else
            ok = false;
    }
    static constexpr const char* kHelp[] = {"Press detail", "boxes to turn", "bands on/off"};
    UiTheme* theme = UiTheme::Current();
    for (int32_t i = 0; i < 3; ++i)
        ok = m_help[static_cast<size_t>(i)].CreateText(pw - 85, 250 + 13 * i, 65, 12, kHelp[i],
                                                       theme ? theme->GetFont(UiTheme::FONT_BOLD_9) : nullptr,
                                                       TEXT_TOP_LEFT, COLOR_TEXT, &m_panel) && ok;
    ok = m_meter.Create(0, 2, "Post", w - 50, 7, 50, h - 14, this) && ok;
    m_meter.AddMeter("", 0, 10, 30, 5);
    m_meter.SetUnitsPerDb(10);
    // No channel is visible until the page becomes active and ShowChannel picks one.
    HideChannels();
    if (!ok)
        SysLog::Write("ERROR: SpeakerSetPage::EqPage::CreatePage(): set %d not made whole", static_cast<int>(m_set + 1));
    return ok;
}

// Gives the selected channel, counted from 0, or -1 when there is no device or the selection lies
// outside the set's format. With a four-channel format, a selection of 5 gives -1. The format is
// read anew on each call, so the answer can change while the selection stays the same.
int32_t SpeakerSetPage::EqPage::SelectedChannel()
{
    if (!m_device)
        return -1;
    const int32_t value = ReadOut(m_device, m_base + P_CHANNEL_SELECT);
    const int32_t count = std::min(kestrel::GetFormatChannelCount(ReadOut(m_device, m_base + P_FORMAT)), CHANNELS);
    return value >= 0 && value < count ? value : -1;
}

void SpeakerSetPage::EqPage::HideChannels()
{
    for (Channel& channel : m_channels) {
        // A fader set that goes gives the faders back before another channel's takes them.
        channel.faders.ReleaseFaders();
        channel.faders.SetVisible(false);
        for (auto& band : channel.bands)
            if (band)
                band->SetVisible(false);
        if (channel.bypass)
            channel.bypass->SetVisible(false);
        channel.graph.SetVisible(false);
    }
}

void SpeakerSetPage::EqPage::ShowChannel()
{
    const int32_t a = SelectedChannel();
    if (a == m_shown)
        return;
    if (a >= 0) {
        // The selected band moves along with the user. If nothing is shown, as after leaving the
        // page, it comes from the channel shown last: leave on channel 2 with band 3 selected,
        // return on channel 4, and band 3 is selected there.
        if (m_shown < 0 && m_previous >= 0)
            Faders(a).SelectBand(Faders(m_previous).SelectedBand());
        else if (m_shown >= 0)
            Faders(a).SelectBand(Faders(m_shown).SelectedBand());
    } else if (m_shown >= 0) {
        m_previous = m_shown;   // its fader set lets the faders go with the others below
    }
    m_shown = a;
    HideChannels();
    if (a < 0)
        return;   // a channel past the set's: nothing to show
    Channel& channel = m_channels[static_cast<size_t>(a)];
    channel.faders.SetVisible(true);
    if (channel.bypass)
        channel.bypass->SetVisible(true);
    channel.graph.SetVisible(true);
    // Overrides are cleared by fader number, whoever set them, so this has to come after
    // HideChannels; a later release would wipe out the new assignment. While the channel
    // selector's parameter is the selected one, the sixth fader is left to it.
    channel.faders.Refresh(m_select && m_select->GetParam() && m_select->GetParam()->IsSelected());
    for (auto& band : channel.bands)
        if (band) {
            band->SetLatched(ReadOut(m_device, band->FilterId() + 3) != 0);
            band->SetVisible(true);
        }
}

void SpeakerSetPage::EqPage::UpdateMeter()
{
    // The second set, m_set = 1, with channel 2 shown gives 112 + 8 + 2 = 122. With no channel
    // shown the meter keeps its last id.
    if (m_shown >= 0)
        m_meter.SetMeterId(0, static_cast<uint8_t>(METER_BASE + 8 * m_set + m_shown));
}

void SpeakerSetPage::EqPage::CopyBands()
{
    if (m_shown < 0)
        return;
    Clipboard& clip = GetClipboard();
    // Copies the values as they are now, so later edits to this channel do not reach the
    // clipboard. The bypass is not among them.
    clip.values = ReadBands(m_device, ChannelBase(m_set, m_shown));
    clip.filled = true;
}

void SpeakerSetPage::EqPage::PasteBands()
{
    const Clipboard& clip = GetClipboard();
    const int32_t c = SelectedChannel();
    if (!clip.filled || c < 0)
        return;
    // Pasting needs the Kestrel task, because the values go out as one block; with another kind of
    // device, or without a task, nothing happens.
    auto* kestrel = dynamic_cast<KestrelBall*>(m_device);
    KestrelSyncTask* task = kestrel ? kestrel->GetKestrelTask() : nullptr;
    if (!task)
        return;
    // The range includes both ends, hence the - 1. It starts at P_BANDS, so the target channel
    // keeps its own bypass setting.
    const int32_t first = ChannelBase(m_set, c) + P_BANDS;
    task->ChangeParamBlock(OUT_TYPE, OUT_GROUP, first, first + BAND_VALUES - 1, clip.values.data());
}

bool SpeakerSetPage::EqPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            ShowChannel();
            UpdateMeter();
        } else {
            if (m_shown >= 0)
                m_previous = m_shown;
            // Forgetting the shown channel makes the next activation go through ShowChannel in
            // full; otherwise an unchanged selection would return early and the faders would not
            // be set up there. m_previous remembers whose band selection to restore.
            m_shown = -1;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_copy) {
            CopyBands();
            return true;
        }
        if (sender == &m_paste) {
            PasteBands();
            return true;
        }
        const int32_t id = sender->GetId();
        const int32_t c = SelectedChannel();
        // The id gives the band and the selection gives the channel, since the channels' buttons
        // share their ids. The cast rules out a sender of another type whose id happens to fall in
        // this range.
        if (id >= ID_FIRST_BAND && id < ID_FIRST_BAND + BANDS && dynamic_cast<ParamTextButton*>(sender)) {
            if (ParamTextButton* button = c >= 0 ? BandButton(c, id - ID_FIRST_BAND) : nullptr) {
                // The button changes at once and the parameter is written after it. When the
                // change is reported back, the button latches again from the device's value, so
                // the device has the last word.
                const bool on = !button->IsLatched();
                button->SetLatched(on);
                if (m_device)
                    m_device->ChangeParamValue(OUT_TYPE, OUT_GROUP, button->FilterId() + 3, on ? 1 : 0);
            }
            return true;
        }
    }
    if (code == NOTIFY_PARAM_TOUCHED && sender && sender == m_select) {
        // The base class handles the touch first, so IsSelected is read after it has done so. The
        // answer decides whether the sixth fader stays with the selector.
        FlipPageBall::Notify(code, sender, argument);
        if (m_shown >= 0)
            Faders(m_shown).Refresh(m_select->GetParam() && m_select->GetParam()->IsSelected());
        return true;
    }
    // The argument is the changed parameter, compared by address, so changes to others pass
    // straight on. A hidden page can ignore this one, because activation calls ShowChannel anyway.
    if (code == NOTIFY_PARAM_CHANGED && m_selectLink.GetParam()
        && argument == reinterpret_cast<intptr_t>(m_selectLink.GetParam()) && IsVisible()) {
        ShowChannel();
        UpdateMeter();
    }
    return FlipPageBall::Notify(code, sender, argument);
}
