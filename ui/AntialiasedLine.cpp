#include "ui/AntialiasedLine.h"

#include "ui/Blend.h"
#include "ui/ImageView.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum : int32_t { FILL_LEFT = 0, FILL_RIGHT = 1 };

class Segment {
public:
    Segment(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by, UiColor color,
            int32_t opacity, int32_t side, int32_t baseline, float startWeight, float endWeight, bool solid)
        : m_x0(x0), m_y0(y0), m_canvas(canvas), m_ax(ax), m_ay(ay), m_bx(bx), m_by(by), m_color(color),
          m_opacity(opacity), m_side(side), m_baseline(baseline), m_startWeight(startWeight),
          m_endWeight(endWeight), m_solid(solid)
    {
        const bool down = by >= ay;
        m_sx = down ? ax : bx;
        m_sy = down ? ay : by;
        m_ex = down ? bx : ax;
        m_ey = down ? by : ay;
        m_dy = m_ey - m_sy;
        m_dx = std::abs(m_ex - m_sx);
        m_d = m_ex >= m_sx ? 1 : -1;
        m_minX = std::min(m_sx, m_ex);
        m_maxX = std::max(m_sx, m_ex);
    }

    void Draw()
    {
        if (m_dy == 0)
            Horizontal();
        else if (m_dx == 0)
            Vertical();
        else if (m_dx == m_dy)
            Diagonal();
        else if (m_dx > m_dy)
            Flat();
        else
            Steep();
    }

private:
    // The one primitive every pixel goes through.
    void Blend(int32_t x, int32_t y, float w)
    {
        if (w <= 0)
            return;
        if (m_side == FILL_LEFT ? x <= m_baseline : x >= m_baseline)
            return;
        const auto opacity = static_cast<int32_t>(w * static_cast<float>(m_opacity)) & 0xFF;
        UiBlendPixelAt(m_color, m_x0, m_y0, m_canvas, x, y, opacity);
    }
    // A pixel of the box: the caller's start pixel takes the start weight, any other pixel of the
    // caller's end row the end weight (a chain's next segment draws that row).
    void Put(int32_t x, int32_t y, float w)
    {
        if (x == m_ax && y == m_ay)
            w = m_startWeight;
        else if (y == m_by)
            w = m_endWeight;
        Blend(x, y, w);
    }
    // The caller's end points keep their weights; every other pixel is drawn at `w`.
    void PutEnds(int32_t x, int32_t y, float w)
    {
        if (x == m_ax && y == m_ay)
            w = m_startWeight;
        else if (x == m_bx && y == m_by)
            w = m_endWeight;
        Blend(x, y, w);
    }
    // Row y from `from` towards the baseline, which is never drawn.
    void Run(int32_t y, int32_t from)
    {
        if (m_side == FILL_LEFT)
            for (int32_t x = from; x > m_baseline; --x)
                Blend(x, y, 1.0f);
        else
            for (int32_t x = from; x < m_baseline; ++x)
                Blend(x, y, 1.0f);
    }
    // The run outside the box, from the column beyond its edge on the fill side; the box's own
    // pixels on the fill side are drawn by the walk, so every pixel is blended once.
    void FillRow(int32_t y) { Run(y, m_side == FILL_LEFT ? m_minX - 1 : m_maxX + 1); }
    // In-box pixels of row y between the line pixels [left, right] and the fill side.
    void RowInside(int32_t y, int32_t left, int32_t right)
    {
        if (m_side == FILL_LEFT)
            for (int32_t x = m_minX; x < left; ++x)
                Put(x, y, 1.0f);
        else
            for (int32_t x = right + 1; x <= m_maxX; ++x)
                Put(x, y, 1.0f);
    }
    // In-box pixels of column x between the line pixels [top, bottom] and the fill side, which for a
    // flat step lies below the line when the fill side and the direction agree, else above it.
    void ColumnInside(int32_t x, int32_t top, int32_t bottom)
    {
        const bool below = (m_side == FILL_LEFT) == (m_d > 0);
        if (below)
            for (int32_t y = bottom + 1; y <= m_ey; ++y)
                Put(x, y, 1.0f);
        else
            for (int32_t y = m_sy; y < top; ++y)
                Put(x, y, 1.0f);
    }
    float Near(int32_t b) const { return m_solid ? 1.0f : 1.0f - static_cast<float>(b) / 255.0f; }
    float Far(int32_t b) const { return m_solid ? 1.0f : 1.0f - static_cast<float>(b ^ 255) / 255.0f; }

    void Horizontal()
    {
        for (int32_t x = m_minX; x <= m_maxX; ++x)
            PutEnds(x, m_sy, 1.0f);
        FillRow(m_sy);
    }

    void Vertical()
    {
        for (int32_t y = m_sy; y < m_ey; ++y) {
            PutEnds(m_sx, y, m_startWeight);
            Run(y, m_side == FILL_LEFT ? m_sx - 1 : m_sx + 1);
        }
        PutEnds(m_sx, m_ey, m_endWeight);
    }

    void Diagonal()
    {
        for (int32_t k = 0; k <= m_dy; ++k) {
            const int32_t x = m_sx + k * m_d, y = m_sy + k;
            RowInside(y, x, x);
            PutEnds(x, y, 1.0f);
            if (y < m_ey)
                FillRow(y);
        }
    }

    void Steep()
    {
        const auto step = static_cast<uint16_t>((m_dx * 65536) / m_dy);
        uint16_t acc = 0;
        int32_t x = m_sx;
        RowInside(m_sy, x, x);
        Put(x, m_sy, 1.0f);
        FillRow(m_sy);
        for (int32_t y = m_sy + 1; y < m_ey; ++y) {
            const uint16_t before = acc;
            acc = static_cast<uint16_t>(acc + step);
            if (acc <= before)
                x += m_d;
            const int32_t b = acc >> 8;
            const int32_t xn = x + m_d;
            // The pixel of the pair on the fill side is covered by the fill.
            const bool nearOnFill = (m_side == FILL_LEFT) == (x < xn);
            RowInside(y, std::min(x, xn), std::max(x, xn));
            Put(x, y, nearOnFill ? 1.0f : Near(b));
            Put(xn, y, nearOnFill ? Far(b) : 1.0f);
            FillRow(y);
        }
        RowInside(m_ey, m_ex, m_ex);
        Put(m_ex, m_ey, m_endWeight);
    }

    void Flat()
    {
        const auto step = static_cast<uint16_t>((m_dy * 65536) / m_dx);
        uint16_t acc = 0;
        int32_t y = m_sy;
        ColumnInside(m_sx, y, y);
        Put(m_sx, y, 1.0f);
        FillRow(y);
        int32_t filled = y;
        // Lower pixel of a pair on the fill side: fill side 0 going right, or fill side 1 going left.
        const bool lowerOnFill = (m_side == FILL_LEFT) == (m_d > 0);
        int32_t x = m_sx;
        for (int32_t k = 1; k < m_dx; ++k) {
            const uint16_t before = acc;
            acc = static_cast<uint16_t>(acc + step);
            if (acc <= before && y + 1 < m_ey) {
                ++y;
                FillRow(y);
                filled = y;
            }
            x += m_d;
            const int32_t b = acc >> 8;
            ColumnInside(x, y, y + 1);
            Put(x, y, lowerOnFill ? Near(b) : 1.0f);
            Put(x, y + 1, lowerOnFill ? 1.0f : Far(b));
        }
        // Rows the accumulator's rounding did not reach are still the segment's.
        for (int32_t r = filled + 1; r < m_ey; ++r)
            FillRow(r);
        ColumnInside(m_ex, m_ey, m_ey);
        Put(m_ex, m_ey, m_endWeight);
    }

    int32_t m_x0, m_y0;
    ImageView& m_canvas;
    int32_t m_ax, m_ay, m_bx, m_by;
    UiColor m_color;
    int32_t m_opacity, m_side, m_baseline;
    float m_startWeight, m_endWeight;
    bool m_solid;
    int32_t m_sx = 0, m_sy = 0, m_ex = 0, m_ey = 0, m_dx = 0, m_dy = 0, m_d = 1, m_minX = 0, m_maxX = 0;
};

}  // namespace

void DrawAntialiasedLine(int32_t x0, int32_t y0, ImageView& canvas, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                         UiColor color, int32_t opacity, int32_t fillSide, int32_t baseline, float startWeight,
                         float endWeight, int32_t, bool solid)
{
    if (fillSide != FILL_LEFT && fillSide != FILL_RIGHT)
        return;
    Segment(x0, y0, canvas, ax, ay, bx, by, color, opacity, fillSide, baseline, startWeight, endWeight, solid).Draw();
}
