/*
 * Draws an equaliser graph: dB and frequency scales with the response curves of one or two
 * channels, read from the editor's parameters at paint time. Create binds links to the bands'
 * parameters and to the zoom, with this ball as their owner. Draw sets the curves' rectangles,
 * lets DrawScale paint the background, then turns each shown channel's parameters into a band list
 * with BuildBands and has the curve compute and draw it. The zoom value picks both the labels and
 * the response factor, so the two must stay in step.
 */
#include "algorithms/eq_fx_surround/EqGraphBall.h"

#include "device/AlgoBall.h"
#include "device/params/ParamGroupBase.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

#include <algorithm>
#include <iterator>

namespace {

using Label = EqGraphBall::ScaleLabel;

// Curve values: 0, 1 shelves, 2..17 bells, then the filters.
constexpr int32_t LOW_SHELF = 0;
constexpr int32_t HIGH_SHELF = 1;
constexpr int32_t FIRST_BELL = 2;
constexpr int32_t LAST_BELL = 17;
// Band 1 thus has four filter values, 18 to 21, and the other bands two, 18 and 19.
constexpr int32_t FIRST_BAND_LAST_CURVE = 21;   // band 1 also has the 24 dB/octave filters
constexpr int32_t LAST_CURVE = 19;
constexpr double BELL_Q[] = {0.18, 0.25, 0.35, 0.5, 0.71, 1.0, 1.41, 2.0, 2.83, 4.0, 5.66, 8.0, 11.32, 16.0, 22.63, 32.0};
// BuildBands indexes the table by curve value less 2, so a bell added without its Q, or the
// reverse, stops the build.
static_assert(std::size(BELL_Q) == LAST_BELL - FIRST_BELL + 1);

enum Kind : int32_t {
    KIND_OFF = 1, KIND_BELL = 2, KIND_LOW_SHELF = 3, KIND_HIGH_SHELF = 4, KIND_LOW_PASS = 5, KIND_HIGH_PASS = 6,
    KIND_LOW_PASS_24 = 7, KIND_HIGH_PASS_24 = 8,
};

constexpr int32_t SELECTED_OPACITY = 192;
constexpr int32_t OTHER_OPACITY = 96;
constexpr int32_t GRID_OPACITY = 64;
constexpr int32_t BADGE_OPACITY = 80;
constexpr UiColor BLACK = 0x000000;

// A label is its text and its top row. The rows are the same in all three small tables and the
// numbers shrink: row 32 reads 12, 6 and 3.
constexpr Label kSmall0[] = {{"+", 2}, {"15", 17}, {"12", 32}, {"9", 47}, {"6", 62}, {"3", 77},
                             {"0", 92}, {"3", 107}, {"6", 122}, {"9", 137}, {"12", 152}, {"15", 167}};
constexpr Label kSmall1[] = {{"+", 2}, {"", 17}, {"6", 32}, {"", 47}, {"3", 62}, {"", 77},
                             {"0", 92}, {"", 107}, {"3", 122}, {"", 137}, {"6", 152}, {"", 167}};
constexpr Label kSmall2[] = {{"+", 2}, {"", 17}, {"3", 32}, {"", 47}, {"", 62}, {"", 77},
                             {"0", 92}, {"", 107}, {"", 122}, {"", 137}, {"3", 152}, {" ", 167}};
constexpr Label kLarge0[] = {{"+", 0}, {"24", 12}, {"18", 42}, {"12", 72}, {"6", 102}, {"0", 132},
                             {"6", 162}, {"12", 192}, {"18", 222}, {"24", 252}, {"-", 267}};
constexpr Label kLarge1[] = {{"+", 0}, {"12", 12}, {"9", 42}, {"6", 72}, {"3", 102}, {"0", 132},
                             {"3", 162}, {"6", 192}, {"9", 222}, {"12", 252}, {"-", 267}};
constexpr Label kLarge2[] = {{"+", 0}, {"6", 12}, {"", 42}, {"3", 72}, {"", 102}, {"0", 132},
                             {"", 162}, {"3", 192}, {"", 222}, {"6", 252}, {"-", 267}};
constexpr std::span<const Label> kSmallRows[] = {kSmall0, kSmall1, kSmall2};
constexpr std::span<const Label> kLargeRows[] = {kLarge0, kLarge1, kLarge2};
// A small scale's line after each even label, a large one's after each odd label 1..9.
constexpr int32_t kSmallGrid[] = {7, 37, 67, 97, 127, 157};
// These rows are label tops plus 7, and those of the small grid label tops plus 5, so they must
// move with the labels.
constexpr int32_t kLargeGrid[] = {19, 79, 139, 199, 259};

constexpr const char* kFrequencies[] = {"16", "31.5", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k", "32k"};

}  // namespace

EqGraphBall::EqGraphBall()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
    for (EqCurveFine& curve : m_curves)
        curve.Init();
}

EqGraphBall::~EqGraphBall()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EqGraphBall::Create(const EqGraphLayout& layout, int32_t firstChannel, int32_t x, int32_t y, int32_t width,
                         int32_t height, UiBall* parent)
{
    m_layout = layout;
    m_layout.channels = std::clamp(layout.channels, 1, MAX_CHANNELS);
    m_first = firstChannel;
    m_selected = 0;
    if (!UiBall::Create(1, x, y, width, height, UiLayout{}, true, parent))
        return false;
    AlgoBall* editor = FindAlgoBall(this);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    const auto param = [group](int32_t id) { return group ? group->GetParam(id) : nullptr; };
    size_t n = 0;
    for (int32_t c = 0; c < m_layout.channels; ++c) {
        const int32_t first = m_layout.firstSwitch + m_layout.channelStride * (m_first + c);
        for (int32_t i = 0; i < 4 * BANDS; ++i)
            m_links[n++].Bind(param(first + i));
    }
    // The zoom has the last slot whatever the channel count.
    m_links[LINKS - 1].Bind(param(m_layout.zoomId));
    return true;
}

void EqGraphBall::SetLarge(bool large)
{
    m_large = large;
    // The small range fits labels that stand 15 rows apart for 3 dB: 19 dB above the zero line at
    // row 97 is 95 rows, which reaches row 2, the top of the curve's rectangle.
    for (EqCurveFine& curve : m_curves)
        curve.SetRangeDb(large ? -27.0 : -16.0, large ? 27.0 : 19.0);
}

int32_t EqGraphBall::Read(int32_t id)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->OwnValue(id) : 0;
}

bool EqGraphBall::LinkOn()
{
    return m_layout.linkId >= 0 && Read(m_layout.linkId) != 0;
}

void EqGraphBall::SetSelectedChannel(int32_t channel)
{
    if (LinkOn())
        channel = 0;
    channel = std::clamp(channel, 0, m_layout.channels - 1);
    if (channel == m_selected)
        return;
    m_selected = channel;
    for (EqCurveFine& curve : m_curves)
        curve.Init();
    // Follows Init so that the curves have the dB range of the current size again.
    SetLarge(m_large);
    Invalidate();
}

int32_t EqGraphBall::ZoomFactor(int32_t zoom)
{
    // An unknown zoom gives 1, matching DbLabels, which falls back to its first row. At zoom 1 the
    // factor 2 goes with labels of half the value.
    return zoom == 1 ? 2 : zoom == 2 ? 4 : 1;
}

std::span<const EqGraphBall::ScaleLabel> EqGraphBall::DbLabels(bool large, int32_t zoom)
{
    const size_t z = zoom >= 0 && zoom <= 2 ? static_cast<size_t>(zoom) : 0;
    return large ? kLargeRows[z] : kSmallRows[z];
}

std::span<const int32_t> EqGraphBall::DbGridRows(bool large)
{
    if (large)
        return kLargeGrid;
    return kSmallGrid;
}

EqFineBandList EqGraphBall::BuildBands(const Reader& read, int32_t firstSwitch)
{
    EqFineBandList list;
    list.sampleRate = SAMPLE_RATE;
    list.bandCount = BANDS;
    list.pointCount = EqCurveFine::POINT_COUNT;
    for (int32_t k = 0; k < BANDS; ++k) {
        const int32_t id = firstSwitch + 4 * k;
        EqFineBandList::Band& band = list.bands[k];
        // These defaults remain for a band that is switched off or has a curve value out of range;
        // its frequency step is filled in all the same, before either test.
        band.kind = KIND_OFF;
        band.width = 1.0;
        band.gain = 0.0;
        band.step = static_cast<int16_t>(std::clamp<int32_t>(read(id + 2), INT16_MIN, INT16_MAX));
        if (read(id) == 0)
            continue;
        const int32_t v = read(id + 1);
        const int32_t gain = read(id + 3);
        // This test also keeps the table lookups below in range.
        if (v < 0 || v > (k == 0 ? FIRST_BAND_LAST_CURVE : LAST_CURVE))
            continue;
        if (v == LOW_SHELF || v == HIGH_SHELF) {
            band.kind = v == LOW_SHELF ? KIND_LOW_SHELF : KIND_HIGH_SHELF;
            // Gains are stored in fifths, so 15 becomes 3.0.
            band.gain = gain / 5.0;
        } else if (v <= LAST_BELL) {
            band.kind = KIND_BELL;
            // Curve value 7 takes entry 5, a Q of 1.0.
            band.width = BELL_Q[v - FIRST_BELL];
            band.gain = gain / 5.0;
        } else if (k == 0) {
            // Band 1 orders its filters differently from the rest: value 19 is the 24 dB high-pass
            // here but the low-pass in bands 2 to 5.
            constexpr Kind kFirstBandFilters[] = {KIND_HIGH_PASS, KIND_HIGH_PASS_24, KIND_LOW_PASS, KIND_LOW_PASS_24};
            band.kind = kFirstBandFilters[v - LAST_BELL - 1];
        } else {
            band.kind = v == LAST_BELL + 1 ? KIND_HIGH_PASS : KIND_LOW_PASS;
        }
    }
    return list;
}

void EqGraphBall::DrawScale(int32_t x, int32_t y, ImageView& canvas, int32_t zoom)
{
    // Needs a current theme; Draw returns before calling this when there is none.
    UiTheme* theme = UiTheme::Current();
    const int32_t w = Width(), h = Height();
    // The layout is counted in units of s, 2 for the small size and 4 for the large. The left
    // margin m is 18 or 36 pixels and must equal the one Draw gives the curves, or they shift
    // against the grid.
    const int32_t s = m_large ? 4 : 2;
    const int32_t m = 9 * s;
    const int32_t strip = 17 * s / 2;
    const UiColor text = AdjustLuminance(0xFFFFFF, -40);
    const UiColor line = theme->Color(COLOR_FACE);
    const auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b, UiColor color, int32_t opacity) {
        const UiRect rect(l, t, r, b);
        UiFillRect(x, y, canvas, &rect, color, opacity);
    };
    fill(0, 0, 2, h, line, 255);
    fill(0, 0, w, 2, line, 255);
    fill(0, h - 2, w, h, line, 255);
    fill(w - 2, 0, w, h, line, 255);
    fill(m, 3, w - 2, h - 8 * s, theme->Color(COLOR_BACKGROUND), 255);
    // The badge is blended onto the fresh plot background and lies under the grid and the curves
    // painted later.
    if (m_badge && m_badge->Width() > 0)
        UiBlitImage(*m_badge, x, y, canvas, w - 2 - m_badge->Width() - 7, 6, BADGE_OPACITY);
    fill(2, 2, strip, h - 2, BLACK, 255);
    fill(strip - 1, 2, strip, h - 2 - 7 * s, line, 255);
    fill(2, h - 8 * s, w - 2, h - 2, BLACK, 255);
    fill(m, h - 8 * s - 1, w - 2, h - 8 * s, line, 255);

    const Font* font = theme->GetFont(m_large ? UiTheme::FONT_BOLD_14 : UiTheme::FONT_BOLD_10);
    for (const ScaleLabel& label : DbLabels(m_large, zoom))
        UiDrawText(x, y, canvas, label.text, UiRect(2, label.top, m, h), DT_CENTER, text, font, 255);
    for (const int32_t row : DbGridRows(m_large))
        fill(strip, row, w - 1, row + 1, line, GRID_OPACITY);

    const int32_t step = m_large ? 44 : 24;
    const int32_t bottom = h - s / 2 - 2;
    const int32_t right = m_large ? 18 * s : 20 * s;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kFrequencies)); ++i) {
        UiDrawText(x, y, canvas, kFrequencies[i], UiRect(m + i * step, bottom - 5 * s, right + i * step, bottom),
                   DT_CENTER, text, font, 255);
        // Every other frequency has a line: in the small size "63", index 2, puts it at column 26
        // + 48 = 74.
        if (i % 2 == 0) {
            const int32_t gx = 13 * s + i * step;
            fill(gx, 3, gx + 1, h - 9 * s + (m_large ? 1 : 0), line, GRID_OPACITY);
        }
    }
}

bool EqGraphBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = UiBall::Draw(x, y, canvas);
    if (!UiTheme::Current())
        return drawn;
    const int32_t w = Width(), h = Height();
    const int32_t m = 9 * (m_large ? 4 : 2);
    for (EqCurveFine& curve : m_curves)
        curve.SetRect(m, 2, w - m, h - m);
    const int32_t zoom = Read(m_layout.zoomId);
    DrawScale(x, y, canvas, zoom);

    const double factor = ZoomFactor(zoom);
    // While the channels are linked, one curve is drawn from the first channel's values and the
    // second channel's bands aren't read.
    const int32_t shown = LinkOn() ? 1 : m_layout.channels;
    const Reader read = [this](int32_t id) { return Read(id); };
    // The other channel first, so that the selected one lies on top.
    for (int32_t pass = 0; pass < shown; ++pass) {
        // The subtraction gives the other channel for indexes 0 and 1: with 1 selected, channel 0
        // is drawn first.
        const int32_t c = shown == 1 ? 0 : (pass == 0 ? 1 - m_selected : m_selected);
        const bool front = shown == 1 || c == m_selected;
        EqCurveFine& curve = m_curves[static_cast<size_t>(c)];
        const EqFineBandList list = BuildBands(read, m_layout.firstSwitch + m_layout.channelStride * (m_first + c));
        curve.ComputeResponse(list, factor);
        curve.DrawCurve(x, y, canvas, list, COLOR_FACE, front ? SELECTED_OPACITY : OTHER_OPACITY);
        // Markers belong to the front curve alone, so those of two channels don't overlap.
        if (front)
            curve.DrawMarkers(x, y, canvas, list, factor);
    }
    return drawn;
}
