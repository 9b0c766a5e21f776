/*
 * Computes and draws the combined response of equaliser bands on a fine grid, keeping each band's
 * complex response between calls. ComputeResponse redesigns only bands whose values or sample rate
 * changed, then multiplies the kept responses and stores the product in dB for DrawCurve. A band
 * that adds nothing is held as 1, so the product needs no special case. The drawing methods expect
 * the list, and DrawMarkers the multiplier, last given to ComputeResponse.
 */
#include "device/eq/EqCurveFine.h"

#include "device/eq/EqFilterSection.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int32_t WIDE_PLOT = 300;
constexpr int32_t WIDE_PLOT_MARGIN = 3;

}  // namespace

EqCurveFine::EqCurveFine()
{
    Init();
}

double EqCurveFine::EqFineFrequency(int32_t n)
{
    // Step 0 is about 15.6 Hz, and each step multiplies the frequency by about 1.0074, which makes
    // some 94 steps to the octave.
    return std::pow(10.0, 1.19404132462687 + n * 0.00640446484603972 / 2.0);
}

void EqCurveFine::Init()
{
    for (int32_t i = 0; i < POINT_COUNT; ++i)
        m_frequency[static_cast<size_t>(i)] = EqFineFrequency(i - STEP_OFFSET);
    m_response.fill(0.0);
    m_cache = EqFineBandList{};
    m_cached.fill(false);
    for (Points& points : m_bandResponse)
        points.fill(std::complex<double>(1.0, 0.0));
    // ComputeBand is called only with a rate above 0, so 0 here forces the table to be filled on
    // first use.
    m_zSampleRate = 0.0;
    m_recomputed = 0;
    m_plot.SetRangeDb(-15.0, 15.0);
}

void EqCurveFine::SetRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Width 300 ends at x + 300, but width 301 ends at x + 298.
    m_plot.SetRect(x, y, x + width - (width > WIDE_PLOT ? WIDE_PLOT_MARGIN : 0), y + height);
}

void EqCurveFine::SetRangeDb(double minimum, double maximum)
{
    m_plot.SetRangeDb(minimum, maximum);
}

void EqCurveFine::PrepareUnitCircle(double sampleRate)
{
    // The table is shared by the bands, so several bands changed at one rate fill it once.
    if (sampleRate == m_zSampleRate)
        return;
    for (int32_t i = 0; i < POINT_COUNT; ++i)
        m_z1[static_cast<size_t>(i)] = std::polar(1.0, -TWO_PI * m_frequency[static_cast<size_t>(i)] / sampleRate);
    m_zSampleRate = sampleRate;
}

// Every point is computed, whatever the list's point count, so that a cached response stays whole.
void EqCurveFine::ComputeBand(int band, const EqFineBandList::Band& values, double sampleRate)
{
    Points& out = m_bandResponse[static_cast<size_t>(band)];
    EqFilterSection section;
    section.SetSampleRate(sampleRate);
    section.SetOrder(values.kind);
    section.SetWidth(values.width);
    // The caller has checked the step: at most 1113, which with the offset of 32 is 1145, the last
    // grid point.
    section.SetFrequency(m_frequency[static_cast<size_t>(values.step + STEP_OFFSET)]);
    section.SetGainDb(values.gain);
    EqBiquad first, second;
    section.DesignCascade(band, first, second);
    if (values.kind == EqFilterSection::KIND_OFF) {
        out.fill(std::complex<double>(1.0, 0.0));
        return;
    }
    PrepareUnitCircle(sampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const std::complex<double> z1 = m_z1[i];
        const std::complex<double> z2 = z1 * z1;
        // Only band 0 uses both sections of the cascade; the others take the first alone.
        out[i] = band == 0 ? first.At(z1, z2) * second.At(z1, z2) : first.At(z1, z2);
    }
}

void EqCurveFine::ComputeResponse(const EqFineBandList& list, double multiplier)
{
    m_recomputed = 0;
    const double fs = list.sampleRate;
    const int bands = std::clamp<int>(list.bandCount, 0, EqFineBandList::MAX_BANDS);
    // A new sample rate moves every band, whatever the cache says of it.
    const bool rateChanged = fs != m_cache.sampleRate;
    for (int b = 0; b < bands; ++b) {
        const EqFineBandList::Band& band = list.bands[b];
        const size_t slot = static_cast<size_t>(b);
        // A band outside the grid, or without a sample rate, adds nothing.
        if (band.step < 0 || band.step > MAX_STEP || !(fs > 0.0)) {
            m_bandResponse[slot].fill(std::complex<double>(1.0, 0.0));
            // With the flag cleared, a band that comes back into the grid is computed again even
            // if its values equal the cached ones, since its response was overwritten with 1.
            m_cached[slot] = false;
            continue;
        }
        if (m_cached[slot] && !rateChanged && band == m_cache.bands[b])
            continue;
        ComputeBand(b, band, fs);
        m_cache.bands[b] = band;
        m_cached[slot] = true;
        ++m_recomputed;
    }
    // Take five bands at 48000, then three at 96000, then five at 96000. The last call sees no
    // rate change, so without this loop bands 3 and 4 would reuse their 48000 responses.
    if (rateChanged) {
        // Bands past the count were computed at the old rate.
        for (int b = bands; b < EqFineBandList::MAX_BANDS; ++b)
            m_cached[static_cast<size_t>(b)] = false;
    }
    m_cache.sampleRate = fs;
    m_cache.bandCount = list.bandCount;
    m_cache.pointCount = list.pointCount;

    // A count of 0 or less leaves the stored response as it was, though the band cache above is
    // already updated.
    const int32_t n = std::min<int32_t>(list.pointCount, POINT_COUNT);
    for (int32_t i = 0; i < n; ++i) {
        std::complex<double> product(1.0, 0.0);
        for (int b = 0; b < bands; ++b)
            product *= m_bandResponse[static_cast<size_t>(b)][static_cast<size_t>(i)];
        // The multiplier acts on the dB value, not on the magnitude: with -1, a peak of +6 dB
        // becomes -6 dB.
        m_response[static_cast<size_t>(i)] = multiplier * 10.0 * std::log10(std::norm(product));   // 20 log10 |H|
    }
}

int32_t EqCurveFine::PointToX(int32_t point, const EqFineBandList& list) const
{
    return m_plot.PointToColumn(point, list.pointCount);
}

void EqCurveFine::DrawCurve(int32_t x, int32_t y, ImageView& canvas, const EqFineBandList& list,
                            int32_t colorIndex, int32_t opacity) const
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
    rows.clear();
    for (int32_t c = 0; c < w; ++c) {
        // A count past the grid widens the scale only; the columns beyond show the last point.
        const int32_t k = std::min<int32_t>(m_plot.ColumnToPoint(c, p), POINT_COUNT - 1);
        // Frequencies rise with the column, so the first one above the limit ends the curve, and
        // the row list can be shorter than the plot is wide.
        if (m_frequency[static_cast<size_t>(k)] > DRAW_LIMIT_HZ)
            break;
        rows.push_back(m_plot.DbToY(m_response[static_cast<size_t>(k)]));
    }
    m_plot.FillColumns(x, y, canvas, rows, color, opacity);
}

void EqCurveFine::DrawMarkers(int32_t x, int32_t y, ImageView& canvas, const EqFineBandList& list,
                              double multiplier) const
{
    // A list without points draws nothing, its markers included.
    if (list.pointCount <= 0)
        return;
    const int bands = std::clamp<int>(list.bandCount, 0, EqFineBandList::MAX_BANDS);
    for (int b = 0; b < bands; ++b) {
        const EqFineBandList::Band& band = list.bands[b];
        if (band.kind == EqFilterSection::KIND_OFF || band.step < 0 || band.step > MAX_STEP)
            continue;
        // The range test uses the scaled gain so that markers follow an inverted curve: gain 6
        // with multiplier -1 is tested and drawn at -6 dB.
        const double shown = multiplier * band.gain;
        if (shown < m_plot.MinimumDb() || shown > m_plot.MaximumDb())
            continue;
        m_plot.DrawMarker(x, y, canvas, PointToX(band.step + STEP_OFFSET, list), shown);
    }
}
