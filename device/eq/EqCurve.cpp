/*
 * Computes the combined response of a list of equaliser bands on a fixed logarithmic frequency
 * grid and draws it in a plot rectangle. ComputeResponse multiplies the bands' complex responses
 * and stores the result in dB; DrawCurve only reads that store, so it has to follow a
 * ComputeResponse with the same list to show current values. DrawMarkers works from the list and
 * the plot's range alone.
 */
#include "device/eq/EqCurve.h"

#include "device/eq/EqFilterSection.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double TWO_PI = 6.283185307179586;

}  // namespace

EqCurve::EqCurve()
{
    Init();
}

double EqCurve::GridFrequency(int32_t i)
{
    // Each point is 1/80 of a decade above the last: point 56 is 10^(80 * 0.0125 + 1) = 100 Hz and
    // point 136 is 1000 Hz.
    return std::pow(10.0, (i + 24) * 0.0125 + 1.0);
}

void EqCurve::Init()
{
    for (int32_t i = 0; i < POINT_COUNT; ++i)
        m_frequency[static_cast<size_t>(i)] = GridFrequency(i);
    m_response.fill(0.0);
    m_plot.SetRangeDb(-15.0, 15.0);
}

void EqCurve::SetRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The plot takes edges, not sizes: x 10 with width 200 gives a right edge of 210.
    m_plot.SetRect(x, y, x + width, y + height);
}

void EqCurve::SetRangeDb(double minimum, double maximum)
{
    m_plot.SetRangeDb(minimum, maximum);
}

void EqCurve::ComputeResponse(const EqBandList& list)
{
    // An empty list of points returns with the old response in place, and with a short count the
    // points past it keep their old values too.
    const int32_t n = std::min<int32_t>(list.pointCount, POINT_COUNT);
    if (n <= 0)
        return;
    std::array<std::complex<double>, POINT_COUNT> H;
    std::array<std::complex<double>, POINT_COUNT> z1;   // e^(-jw) of each point
    std::fill(H.begin(), H.begin() + n, std::complex<double>(1.0, 0.0));
    // Without a sample rate no band can be designed: the curve stays flat.
    const double fs = list.sampleRate;
    const int bands = fs > 0.0 ? std::clamp<int>(list.bandCount, 0, EqBandList::MAX_BANDS) : 0;
    // These factors depend only on the grid and the sample rate, so one table serves all bands.
    if (bands > 0)
        for (int32_t i = 0; i < n; ++i)
            z1[static_cast<size_t>(i)] = std::polar(1.0, -TWO_PI * m_frequency[static_cast<size_t>(i)] / fs);
    for (int b = 0; b < bands; ++b) {
        const EqBandList::Band& band = list.bands[b];
        if (band.step < 0 || band.step >= POINT_COUNT)
            continue;
        // Each band gets a section of its own, so a value this band's setters reject never takes
        // the previous band's value.
        EqFilterSection section;
        section.SetSampleRate(fs);
        section.SetType(band.type);
        section.SetWidth(band.width);
        section.SetSlope(band.slope);
        section.SetFrequency(m_frequency[static_cast<size_t>(band.step)]);
        section.SetGainDb(band.gain);
        const EqBiquad c = section.GetCoefficients();
        // Multiplying responses adds their dB values: where one band gives +6 dB and another -2
        // dB, the curve shows +4 dB.
        for (size_t i = 0; i < static_cast<size_t>(n); ++i)
            H[i] *= c.At(z1[i], z1[i] * z1[i]);
    }
    // std::norm is the squared magnitude, hence the factor 10: a magnitude of 2 has norm 4 and
    // gives about 6.02 dB.
    for (int32_t i = 0; i < n; ++i)
        m_response[static_cast<size_t>(i)] = 10.0 * std::log10(std::norm(H[static_cast<size_t>(i)]));   // 20 log10 |H|
}

int32_t EqCurve::PointToX(int32_t point, const EqBandList& list) const
{
    return m_plot.PointToColumn(point, list.pointCount);
}

void EqCurve::DrawCurve(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list, int32_t colorIndex,
                        int32_t opacity) const
{
    UiTheme* theme = UiTheme::Current();
    const int32_t w = m_plot.Width();
    const int32_t p = list.pointCount;
    if (!theme || p <= 0 || w <= 0)
        return;
    const UiColor color = theme->Color(colorIndex);
    if (color == UiTheme::NO_COLOR)
        return;
    std::vector<int32_t>& rows = m_rows;
    // Clearing keeps the vector's capacity, so repeated paints at the same width need no new
    // allocation.
    rows.clear();
    for (int32_t c = 0; c < w; ++c) {
        // A count past the grid widens the scale only; the columns beyond show the last point.
        const int32_t k = std::min<int32_t>(m_plot.ColumnToPoint(c, p), POINT_COUNT - 1);
        rows.push_back(m_plot.DbToY(m_response[static_cast<size_t>(k)]));
    }
    m_plot.FillColumns(x, y, canvas, rows, color, opacity);
}

void EqCurve::DrawMarkers(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list) const
{
    // A list without points draws nothing, its markers included.
    if (list.pointCount <= 0)
        return;
    const int bands = std::clamp<int>(list.bandCount, 0, EqBandList::MAX_BANDS);
    for (int b = 0; b < bands; ++b) {
        const EqBandList::Band& band = list.bands[b];
        if (band.step < 0 || band.step >= POINT_COUNT)
            continue;
        // A marker outside the range is left out, not moved to the edge. It sits at its band's own
        // gain, which can lie off the summed curve where bands overlap.
        if (band.gain < m_plot.MinimumDb() || band.gain > m_plot.MaximumDb())
            continue;
        m_plot.DrawMarker(x, y, canvas, PointToX(band.step, list), band.gain);
    }
}
