#include "device/eq/EqPlot.h"

#include "ui/Blend.h"
#include "ui/UiRect.h"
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

void EqPlot::FillColumn(int32_t x, int32_t y, ImageView& canvas, int32_t column, double db, UiColor color,
                        int32_t opacity) const
{
    const int32_t zero = DbToY(0.0);
    const int32_t row = DbToY(db);
    const UiRect r(m_x0 + column, m_y0 + std::min(zero, row), m_x0 + column + 1, m_y0 + std::max(zero, row) + 1);
    UiFillRect(x, y, canvas, &r, color, opacity);
}

void EqPlot::DrawMarker(int32_t x, int32_t y, ImageView& canvas, int32_t column, double db) const
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    UiBlitImage(theme->GetSkin(0).face, x, y, canvas, m_x0 + column - MARKER_OFFSET,
                m_y0 + DbToY(db) - MARKER_OFFSET, 255);
}
