#include "device/eq/EqPlot.h"

#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t MARKER_OFFSET = 3;   // the 7-pixel marker is centred on its point

}  // namespace

void EqPlot::SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
}

void EqPlot::SetRangeDb(double minimum, double maximum)
{
    m_minimumDb = minimum;
    m_maximumDb = maximum;
}

int32_t EqPlot::PointToColumn(int32_t point, int32_t count) const
{
    const int32_t w = Width();
    if (count <= 0)
        return 0;
    if (w < count)
        return point * w / count;
    return count == 1 ? 0 : point * (w - 1) / (count - 1);
}

int32_t EqPlot::ColumnToPoint(int32_t column, int32_t count) const
{
    const int32_t w = Width();
    if (w < count)
        return w == 1 ? 0 : column * (count - 1) / (w - 1);
    return w <= 0 ? 0 : column * count / w;
}

int32_t EqPlot::DbToY(double db) const
{
    const int32_t h = Height();
    if (db >= m_maximumDb)
        return 0;
    // A response that is not a number (a band designed from nonsense) lies at the bottom.
    if (db <= m_minimumDb || db != db)
        return h - 1;
    return static_cast<int32_t>((h - 1) * (m_maximumDb - db) / (m_maximumDb - m_minimumDb) + 0.5);
}

void EqPlot::FillColumns(int32_t x, int32_t y, ImageView& canvas, const std::vector<int32_t>& rows, UiColor color,
                         int32_t opacity) const
{
    const int32_t count = static_cast<int32_t>(rows.size());
    if (count == 0 || canvas.IsEmpty())
        return;
    const int32_t zero = DbToY(0.0);
    // Only the plot rows and columns the canvas shows.
    int32_t first = y - m_y0, last = y - m_y0 + canvas.Height() - 1;
    first = std::max(first, std::min(zero, *std::min_element(rows.begin(), rows.end())));
    last = std::min(last, std::max(zero, *std::max_element(rows.begin(), rows.end())));
    const int32_t left = std::max(0, x - m_x0), right = std::min(count, x - m_x0 + canvas.Width());
    m_runs.clear();
    for (int32_t r = first; r <= last; ++r) {
        // Above the 0 dB row a column covers row r when its own row lies at or above r; below, at
        // or below r; the 0 dB row itself is covered by every column.
        const int32_t sign = r < zero ? 1 : r > zero ? -1 : 0;
        int32_t c = left;
        while (c < right) {
            while (c < right && sign * (rows[static_cast<size_t>(c)] - r) > 0)
                ++c;
            const int32_t start = c;
            while (c < right && sign * (rows[static_cast<size_t>(c)] - r) <= 0)
                ++c;
            if (c > start)
                m_runs.emplace_back(m_x0 + start, m_y0 + r, m_x0 + c, m_y0 + r + 1);
        }
    }
    UiFillRects(x, y, canvas, m_runs.data(), static_cast<int32_t>(m_runs.size()), color, opacity);
}

void EqPlot::DrawMarker(int32_t x, int32_t y, ImageView& canvas, int32_t column, double db) const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    UiBlitImage(theme->GetSkin(0).face, x, y, canvas, m_x0 + column - MARKER_OFFSET,
                m_y0 + DbToY(db) - MARKER_OFFSET, 255);
}
