#pragma once
#include "device/eq/EqFineBandList.h"
#include "device/eq/EqPlot.h"

#include <array>
#include <cstddef>
#include <complex>
#include <cstdint>
#include <vector>

class ImageView;

// The summed response of up to five bands on a 1146-point logarithmic grid (12.35 Hz to 57.30 kHz)
// designed by the cascade designer, drawn like EqCurve up to 48 kHz. Each band's complex response
// is kept with the parameters it was computed from, so that ComputeResponse recomputes only the
// bands that changed; the product and the dB conversion run over the points asked for. UI thread only.
class EqCurveFine {
public:
    static constexpr int POINT_COUNT = 1146;
    static constexpr int STEP_OFFSET = 32;             // a band's step s is grid point s + 32
    static constexpr int MAX_STEP = POINT_COUNT - 1 - STEP_OFFSET;
    static constexpr double DRAW_LIMIT_HZ = 48000.0;

    EqCurveFine();

    // Fills the grid, clears the response, the cached bands and their responses (1 + 0j) and sets
    // the range to -15..+15 dB.
    void Init();
    // Plots wider than 300 pixels leave 3 pixels free at the right.
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetRangeDb(double minimum, double maximum);
    // `multiplier` scales the summed response in dB (editors pass -1 to show an inverse).
    void ComputeResponse(const EqFineBandList& list, double multiplier);
    // (x, y) is the ball point shown at the canvas's top-left; the colour is a scheme entry.
    void DrawCurve(int32_t x, int32_t y, ImageView& canvas, const EqFineBandList& list, int32_t colorIndex,
                   int32_t opacity) const;
    void DrawMarkers(int32_t x, int32_t y, ImageView& canvas, const EqFineBandList& list, double multiplier) const;
    int32_t PointToX(int32_t point, const EqFineBandList& list) const;
    int32_t DbToY(double db) const { return m_plot.DbToY(db); }

    // The fine grid's frequency of step n (point n + 32) in Hz.
    static double EqFineFrequency(int32_t n);
    double Frequency(int32_t i) const { return m_frequency[static_cast<size_t>(i)]; }
    double Response(int32_t i) const { return m_response[static_cast<size_t>(i)]; }
    std::complex<double> BandResponse(int band, int32_t i) const
    {
        return m_bandResponse[static_cast<size_t>(band)][static_cast<size_t>(i)];
    }
    // Bands whose response the last ComputeResponse computed anew.
    int32_t LastRecomputedBands() const { return m_recomputed; }
    const EqPlot& Plot() const { return m_plot; }

private:
    using Points = std::array<std::complex<double>, POINT_COUNT>;

    void ComputeBand(int band, const EqFineBandList::Band& values, double sampleRate);
    void PrepareUnitCircle(double sampleRate);

    EqFineBandList m_cache;                                   // the bands as last computed
    std::array<bool, EqFineBandList::MAX_BANDS> m_cached{};   // band's response matches m_cache
    std::array<Points, EqFineBandList::MAX_BANDS> m_bandResponse;
    std::array<double, POINT_COUNT> m_frequency{};
    std::array<double, POINT_COUNT> m_response{};             // dB
    Points m_z1;                                              // e^(-jw) of each point at m_zSampleRate
    double m_zSampleRate = 0.0;
    int32_t m_recomputed = 0;
    EqPlot m_plot;
    mutable std::vector<int32_t> m_rows;   // scratch of DrawCurve: each column's row
};
