/*
 * Turns EQ parameter values into band lists and draws their response over a frequency grid. A
 * combined filter value is split into a class and an index, from which BuildCombined fills in a
 * band's type, width or slope, and gain. Draw takes its lists from the single source if there is
 * one, else from the channel source, else from the reader's own slots. One EqCurve serves both
 * channels, so each list is computed and drawn before the next.
 */
#include "device/multiband/MultibandEqView.h"

#include "device/params/ParamFormat.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

#include <algorithm>

namespace {

// One filter value carries both class and setting: 0 to 16 are notches, 17 to 33 parametric bells,
// 34 to 37 shelves, 38 and 39 cuts. The two spans of 17 match the lengths of the width tables
// below, so tables and thresholds have to change together.
constexpr int32_t NOTCH_FROM = 0;
constexpr int32_t PARAMETRIC_FROM = 17;
constexpr int32_t SHELVING_FROM = 34;
constexpr int32_t CUT_FROM = 38;

constexpr double NOTCH_WIDTHS[] = {0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.12, 0.16,
                                   0.2,  0.25, 0.32, 0.4,  0.5,  0.6,  0.8, 1.0};
constexpr double PARAMETRIC_WIDTHS[] = {0.1, 0.12, 0.16, 0.2, 0.25, 0.32, 0.4, 0.5, 0.63,
                                        0.8, 1.0,  1.25, 1.6, 2.0,  2.5,  3.2, 4.0};

// Slots 0, 2 and 3 of channel A (slot 1 has no parameters).
constexpr MultibandEqView::CombinedBand SLOTS[] = {{65, true}, {73, false}, {77, false}};
constexpr int32_t LAST_COMBINED = 39;
constexpr int32_t HIGHEST_FREQUENCY_INDEX = 252;
constexpr int32_t MARGIN = 3;   // half the width of the dot skin image
// In kHz, paired by index with GRID_POINTS, whose size bounds the loop in DrawList: a point added
// there needs a label here.
constexpr const char* GRID_LABELS[] = {"0.1", "1.0", "10.0"};

double TableAt(const double* table, size_t size, int32_t index)
{
    return table[std::clamp<int32_t>(index, 0, static_cast<int32_t>(size) - 1)];
}

}  // namespace

MultibandEqView::MultibandEqView()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
    m_curve.Init();
}

MultibandEqView::~MultibandEqView() = default;

bool MultibandEqView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent,
                             ParamGroupBase* group)
{
    return Create(x, y, width, height, parent, group, FIRST_PARAM, LINK_COUNT);
}

bool MultibandEqView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent,
                             ParamGroupBase* group, int32_t firstParam, int32_t count)
{
    if (!StaticBall::Create(x, y, width, height, COLOR_BACKGROUND, parent))
        return false;
    // The loop covers all 64 links, so those from `count` on are bound to null instead of keeping
    // an earlier parameter.
    for (int32_t k = 0; k < MAX_LINKS; ++k)
        m_links[static_cast<size_t>(k)].Bind(group && k < count ? group->GetParam(firstParam + k) : nullptr);
    // The plot is inset on all four sides so that a dot centred on its edge still fits: a view 300
    // wide gets a plot of 294.
    m_curve.SetRect(MARGIN, MARGIN, width - 2 * MARGIN, height - 2 * MARGIN);
    return true;
}

void MultibandEqView::SetSelectedChannel(int32_t channel)
{
    // Held to 0 or 1 because Draw finds the other channel as 1 - m_selected.
    m_selected = channel == 0 ? 0 : 1;
    Invalidate();
}

// The thresholds are tested from the highest down, as a cut passes the lower ones too. 39, 36, 20
// and 5 give cut, shelving, parametric and notch, and IndexInClass then gives 1, 2, 3 and 5.
MultibandEqView::FilterClass MultibandEqView::ClassOf(int32_t filter)
{
    if (filter >= CUT_FROM)
        return FILTER_CUT;
    if (filter >= SHELVING_FROM)
        return FILTER_SHELVING;
    if (filter >= PARAMETRIC_FROM)
        return FILTER_PARAMETRIC;
    return FILTER_NOTCH;
}

int32_t MultibandEqView::IndexInClass(int32_t filter)
{
    switch (ClassOf(filter)) {
    case FILTER_CUT: return filter - CUT_FROM;
    case FILTER_SHELVING: return filter - SHELVING_FROM;
    case FILTER_PARAMETRIC: return filter - PARAMETRIC_FROM;
    case FILTER_NOTCH: break;
    }
    return filter - NOTCH_FROM;
}

double MultibandEqView::NotchWidth(int32_t index)
{
    return TableAt(NOTCH_WIDTHS, std::size(NOTCH_WIDTHS), index);
}

double MultibandEqView::ParametricWidth(int32_t index)
{
    return TableAt(PARAMETRIC_WIDTHS, std::size(PARAMETRIC_WIDTHS), index);
}

int32_t MultibandEqView::GridStep(int32_t frequencyIndex)
{
    // 240 stays 240, 241 becomes 242 and 252 becomes 264; both branches would give 240 at the
    // joint, so the scale has no jump.
    return frequencyIndex <= 240 ? frequencyIndex : 2 * frequencyIndex - 240;
}

EqBandList MultibandEqView::BuildBands(const ParamReader& read, int32_t channel)
{
    // For channel B the slots' filter ids 65, 73 and 77 become 81, 89 and 93.
    return BuildCombined(read, SLOTS, 16 * (channel == 0 ? 0 : 1));
}

EqBandList MultibandEqView::BuildCombined(const ParamReader& read, std::span<const CombinedBand> bands, int32_t offset)
{
    EqBandList list;
    list.sampleRate = SAMPLE_RATE;
    list.pointCount = static_cast<int16_t>(GridStep(HIGHEST_FREQUENCY_INDEX + 1));
    list.bandCount = 0;
    // Without a reader the list has no bands but keeps its sample rate and point count.
    if (!read)
        return list;
    for (const CombinedBand& ids : bands) {
        if (list.bandCount >= EqBandList::MAX_BANDS)
            break;
        const int32_t base = ids.filter + offset;
        const int32_t filter = read(base);
        EqBandList::Band& band = list.bands[list.bandCount++];
        band = EqBandList::Band{};
        // Clamped before the cast, since a value too large for 16 bits would otherwise wrap to a
        // wrong grid point.
        band.step = static_cast<int16_t>(std::clamp<int32_t>(GridStep(read(base + 1)), -1, INT16_MAX));
        if (filter < 0 || filter > LAST_COMBINED)
            continue;
        const int32_t i = IndexInClass(filter);
        switch (ClassOf(filter)) {
        case FILTER_NOTCH:
            band.type = 2;
            band.width = NotchWidth(i);
            // A notch takes its depth from the third id after the filter, where the other classes
            // with a gain use the second.
            band.gain = ParamFormat::GainParamToDb(read(base + 3) - 100);
            break;
        case FILTER_PARAMETRIC:
            band.type = 1;
            band.width = ParametricWidth(i);
            // Tenths of a dB around 120: 120 is 0 dB, 150 is +3 dB and 90 is -3 dB.
            band.gain = (read(base + 2) - 120) / 10.0;
            break;
        case FILTER_SHELVING:
            band.type = ids.low ? 3 : 4;
            band.slope = i;
            band.gain = (read(base + 2) - 120) / 10.0;
            break;
        case FILTER_CUT:
            band.type = ids.low ? 6 : 5;
            // For a cut `width` carries the damping, not octaves: value 38 gives Bessel, 39
            // Butterworth. The gain parameter is not read.
            band.width = i == 0 ? BESSEL_DAMPING : BUTTERWORTH_DAMPING;
            band.gain = 0.0;
            break;
        }
    }
    return list;
}

bool MultibandEqView::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = StaticBall::Draw(x, y, canvas);
    if (!UiTheme::Current())
        return drawn;
    if (m_source) {
        DrawList(x, y, canvas, m_source(), 208, true);
        return drawn;
    }
    const bool twoPasses = TwoChannels();
    const int32_t passes = twoPasses ? 2 : 1;
    // With two channels the unselected one goes first: for m_selected = 1, channel 0 is drawn at
    // 96 without markers, then channel 1 at 208 with them. With one channel it is channel 0,
    // whatever is selected.
    int32_t channel = twoPasses ? 1 - m_selected : 0;
    for (int32_t pass = 0; pass < passes; ++pass) {
        const bool front = !twoPasses || channel == m_selected;
        DrawList(x, y, canvas, ChannelBands(channel), front ? 208 : 96, front);
        channel = 1 - channel;
    }
    return true;
}

bool MultibandEqView::TwoChannels() const
{
    if (m_channelSource)
        return m_twoChannels && m_twoChannels();
    return m_reader && m_reader(2) != 0;
}

EqBandList MultibandEqView::ChannelBands(int32_t channel) const
{
    return m_channelSource ? m_channelSource(channel) : BuildBands(m_reader, channel);
}

void MultibandEqView::DrawList(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list, int32_t opacity,
                               bool markers)
{
    UiTheme* theme = UiTheme::Current();
    const EqPlot& plot = m_curve.Plot();
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const UiColor gridColor = theme->Color(COLOR_INSET);
    m_curve.ComputeResponse(list);
    // DbToY and PointToX count from the plot's corner, so its offset is added. The lines
    // themselves run across the whole view, margins included.
    const UiRect zero(0, m_curve.DbToY(0.0) + plot.Top(), w, m_curve.DbToY(0.0) + plot.Top() + 1);
    UiFillRect(x, y, canvas, &zero, gridColor, 255);
    for (size_t g = 0; g < GRID_POINTS.size(); ++g) {
        const int32_t gx = m_curve.PointToX(GRID_POINTS[g], list) + plot.Left();
        const UiRect line(gx, 0, gx + 1, h);
        UiFillRect(x, y, canvas, &line, gridColor, 255);
        // The label box is 41 pixels wide, from gx - 20 up to gx + 21, which centres the text on
        // the line.
        UiDrawText(x, y, canvas, GRID_LABELS[g], UiRect(gx - 20, 0, gx + 21, h - 5),
                   DT_CENTER | DT_BOTTOM | DT_SINGLELINE, theme->Color(COLOR_FACE),
                   theme->GetFont(UiTheme::FONT_BOLD_10), 255);
    }
    m_curve.DrawCurve(x, y, canvas, list, COLOR_FACE, opacity);
    if (markers)
        m_curve.DrawMarkers(x, y, canvas, list);
}
