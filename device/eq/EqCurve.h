#pragma once
#include "device/eq/EqBandList.h"
#include "device/eq/EqPlot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ImageView;

// The summed response of up to five bands on a 265-point logarithmic grid (80 points per decade,
// 19.95 Hz to 39.81 kHz), and its drawing as filled columns between 0 dB and the response inside a
// plot rectangle, with a marker at each band. Editors call ComputeResponse when a band changed and
// the drawing from their paint. UI thread only.
class EqCurve {
public:
    static constexpr int POINT_COUNT = 265;

    EqCurve();

    // Fills the grid, clears the response and sets the range to -15..+15 dB.
    void Init();
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetRangeDb(double minimum, double maximum);
    void ComputeResponse(const EqBandList& list);
    // (x, y) is the ball point shown at the canvas's top-left; the colour is a scheme entry.
    void DrawCurve(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list, int32_t colorIndex,
                   int32_t opacity) const;
    void DrawMarkers(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list) const;
    int32_t PointToX(int32_t point, const EqBandList& list) const;
    int32_t DbToY(double db) const { return m_plot.DbToY(db); }

    // Point i of the grid in Hz.
    static double GridFrequency(int32_t i);
    double Frequency(int32_t i) const { return m_frequency[static_cast<size_t>(i)]; }
    double Response(int32_t i) const { return m_response[static_cast<size_t>(i)]; }
    const EqPlot& Plot() const { return m_plot; }

private:
    std::array<double, POINT_COUNT> m_frequency{};
    std::array<double, POINT_COUNT> m_response{};   // dB
    EqPlot m_plot;
    mutable std::vector<int32_t> m_rows;   // scratch of DrawCurve: each column's row
};
