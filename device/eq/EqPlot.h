#pragma once
#include "ui/UiColor.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <vector>

class ImageView;

// The plot rectangle and dB range the two EQ curves share, with the drawing both do the same way:
// the dB-to-row mapping, the columns filled from 0 dB to the response, and a band marker.
class EqPlot {
public:
    void SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void SetRangeDb(double minimum, double maximum);

    // The horizontal scale of `count` points (the count a view passes, which may run past the
    // grid): the plot column of `point`, and the point a plot column shows (0 .. count - 1).
    int32_t PointToColumn(int32_t point, int32_t count) const;
    int32_t ColumnToPoint(int32_t column, int32_t count) const;
    // Row of the plot for a value in dB: 0 at or above the maximum, height - 1 at or below the minimum.
    int32_t DbToY(double db) const;
    // Plot column c (0 .. rows.size() - 1) filled from the 0 dB row to plot row rows[c], both
    // included. The area is blended row by row in runs, along memory, with one blend for all.
    // (x, y) is the ball point shown at the canvas's top-left.
    void FillColumns(int32_t x, int32_t y, ImageView& canvas, const std::vector<int32_t>& rows, UiColor color,
                     int32_t opacity) const;
    // The band marker (the face of skin style 0) centred on plot point (column, row of `db`).
    void DrawMarker(int32_t x, int32_t y, ImageView& canvas, int32_t column, double db) const;

    int32_t Left() const { return m_x0; }
    int32_t Top() const { return m_y0; }
    int32_t Right() const { return m_x1; }
    int32_t Bottom() const { return m_y1; }
    int32_t Width() const { return m_x1 - m_x0; }
    int32_t Height() const { return m_y1 - m_y0; }
    double MinimumDb() const { return m_minimumDb; }
    double MaximumDb() const { return m_maximumDb; }

private:
    int32_t m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    double m_minimumDb = -15.0;
    double m_maximumDb = 15.0;
    mutable std::vector<UiRect> m_runs;   // scratch of FillColumns
};
