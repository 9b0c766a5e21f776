/*
 * Combines a slider with an arrow button at each end that moves the value by one. Create lays the
 * three out along the longer side. Arrow presses arrive in Notify, which changes the slider's
 * value, recolours the arrows and reports the change as the slider's own activation. The value and
 * its range live only in the slider.
 */
#include "ui/widgets/ArrowSliderBall.h"

#include "ui/UiTheme.h"

namespace {

constexpr int32_t ARROW_STYLE = SKIN_NORMAL;

}  // namespace

// Members go in reverse order of declaration: the second button, the first button, the slider.
ArrowSliderBall::~ArrowSliderBall() = default;

bool ArrowSliderBall::Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex,
                             UiBall* parent)
{
    // The ball reaches 4 pixels beyond the requested corner and the children sit 4 inside it. For
    // x = 100 and width = 300 the ball starts at 96, the first arrow at 100, the slider covers
    // 154..346 and the second arrow starts at 350.
    if (!UiBall::Create(id, x - 4, y - 4, width + 10, height + 10, 0, true, parent))
        return false;
    SetOwned(false);
    const bool vertical = width < height;
    UiTheme* theme = UiTheme::Current();
    bool ok = m_first.Create(1, nullptr, 4, 4, ARROW_STYLE, colorIndex, this);
    // Create stands before `&& ok` so that it still runs when an earlier child failed.
    ok = m_second.Create(1, nullptr, width - 46, height - 46, ARROW_STYLE, colorIndex, this) && ok;
    m_first.m_autoRepeat = 1;
    m_second.m_autoRepeat = 1;
    if (theme) {
        m_first.SetImage(&theme->GetImage(vertical ? UiTheme::IMAGE_ARROW_V_FIRST : UiTheme::IMAGE_ARROW_H_FIRST));
        m_second.SetImage(&theme->GetImage(vertical ? UiTheme::IMAGE_ARROW_V_SECOND : UiTheme::IMAGE_ARROW_H_SECOND));
    }
    if (vertical)
        ok = m_slider.Create(id, 4, 58, 50, height - 108, colorIndex, this) && ok;
    else
        ok = m_slider.Create(id, 58, 4, width - 108, 50, colorIndex, this) && ok;
    UpdateArrows();
    return ok;
}

void ArrowSliderBall::SetRange(int32_t first, int32_t second, int32_t value, bool fill)
{
    m_slider.SetRange(first, second, value, fill);
    UpdateArrows();
}

void ArrowSliderBall::SetValue(int32_t value)
{
    m_slider.SetValue(value);
    UpdateArrows();
}

void ArrowSliderBall::UpdateArrows()
{
    const int32_t fill = m_slider.FillColorIndex();
    const int32_t spent = COLOR_BACKGROUND;   // an arrow that cannot move further
    // With a range of 0 to 10 and value 0, the first arrow is drawn spent and the second in the
    // fill colour.
    m_first.SetColor(m_slider.First() < m_slider.Value() ? fill : spent, UiTheme::NO_COLOR, 255);
    m_second.SetColor(m_slider.Value() < m_slider.Second() ? fill : spent, UiTheme::NO_COLOR, 255);
}

bool ArrowSliderBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && (sender == &m_first || sender == &m_second)) {
        const int32_t value = m_slider.Value();
        if (sender == &m_first) {
            if (m_slider.First() >= value)
                return true;
            m_slider.SetValue(value - 1);
        } else {
            if (value >= m_slider.Second())
                return true;
            m_slider.SetValue(value + 1);
        }
        // Done before the notification, so listeners find the arrows already matching the new
        // value.
        UpdateArrows();
        m_slider.SendNotify(NOTIFY_ACTIVATED, 0);
        return true;
    }
    // The slider changed its own value. The arrows are refreshed here and the code still goes on
    // to UiBall::Notify.
    if (code == NOTIFY_ACTIVATED && sender == &m_slider)
        UpdateArrows();
    if (code == NOTIFY_RELEASED && (sender == &m_first || sender == &m_second))
        return true;
    return UiBall::Notify(code, sender, argument);
}
