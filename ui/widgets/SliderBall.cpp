/*
 * Maps between a value in a range and a knob position on a track, in both directions, and paints
 * the result. A press sets the drag flag, takes the capture and passes its point through
 * SetValueFromPoint to ValueAt; moves repeat that last step until OnCaptureLost ends the drag.
 * Draw goes the other way, from m_value through KnobOffset. Both directions share one geometry, in
 * which the knob's centre travels from 29 to Length() - 31, so the constants in ValueAt,
 * KnobOffset and Draw have to change together.
 */
#include "ui/widgets/SliderBall.h"

#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>

namespace {

constexpr int32_t KNOB_STYLE = SKIN_SMALL;
constexpr int32_t TRACK_STYLE = SKIN_NORMAL;

}  // namespace

bool SliderBall::Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fillColorIndex,
                        UiBall* parent)
{
    m_fillColorIndex = fillColorIndex;
    const bool ok = UiBall::Create(id, x - 4, y - 4, width + 10, height + 10, 0, true, parent);
    SetOwned(false);
    return ok;
}

int32_t SliderBall::Clamp(int32_t value) const
{
    // std::clamp requires its low bound not to exceed its high one, which a reversed range such as
    // 100 to 0 would break without the min and max.
    return std::clamp(value, std::min(m_first, m_second), std::max(m_first, m_second));
}

void SliderBall::SetRange(int32_t first, int32_t second, int32_t value, bool fill)
{
    m_first = first;
    m_second = second;
    m_value = Clamp(value);
    m_fill = fill ? 1 : 0;
    Invalidate();
}

void SliderBall::SetValue(int32_t value)
{
    m_value = Clamp(value);
    Invalidate();
}

void SliderBall::SetMovable(bool movable)
{
    m_movable = movable ? 1 : 0;
    Invalidate();
}

void SliderBall::SetTrackColorIndex(int32_t index)
{
    m_trackColorIndex = index;
    Invalidate();
}

void SliderBall::SetFillColorIndex(int32_t index)
{
    m_fillColorIndex = index;
    Invalidate();
}

int32_t SliderBall::ValueAt(int32_t p) const
{
    const int32_t length = Length();
    // p is the pointer less 4, so 25 stands for ball coordinate 29, the knob centre's lowest
    // position; the test after it catches what lies past the highest, Length() - 31.
    if (m_first == m_second || p <= 25)
        return m_first;
    if (p > length - 35)
        return m_second;
    int64_t r = int64_t{m_second} - m_first;
    int64_t l = length - 60;
    // A range shorter than the track gets one more step so that every value has an equal stretch;
    // a reversed range grows the other way so that its middle values stay reachable.
    if ((r < 0 ? -r : r) < l) {
        // For 0 to 4 on a ball 160 long, r becomes 5 and l 101: offsets up to 20 give 0, 21 gives
        // 105 / 101 = 1, and the last one, 100, gives 500 / 101 = 4, so the extra step does not
        // overshoot the end.
        r += r < 0 ? -1 : 1;
        l = length - 59;
    }
    if (l <= 0)
        return m_second;
    // With 0 to 100 and length 160, p = 75 gives 100 * 50 / 100 = 50; KnobOffset then returns 56,
    // which puts the knob's centre at 79, the pointer's own coordinate.
    return Clamp(static_cast<int32_t>(m_first + r * (p - 25) / l));
}

void SliderBall::SetValueFromPoint(int32_t x, int32_t y)
{
    if (m_first == m_second)
        return;
    m_value = ValueAt((IsHorizontal() ? x : y) - 4);
    Invalidate();
    SendNotify(NOTIFY_ACTIVATED, 0);
}

bool SliderBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    if (!m_movable)
        return false;
    // Set before the value changes, so that a receiver of NOTIFY_ACTIVATED already sees
    // IsDragging() return true.
    m_dragging = 1;
    Invalidate();
    if (GetParent())
        GetParent()->SetCapture(this);
    SetValueFromPoint(x, y);
    return true;
}

bool SliderBall::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnMouseMove(flags, x, y))
        return true;
    if (!m_dragging)
        return false;
    SetValueFromPoint(x, y);
    return true;
}

bool SliderBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    // m_dragging is left alone here; OnCaptureLost is the one place that clears it and sends
    // NOTIFY_RELEASED.
    EndCaptureOnRelease(flags, x, y);
    return true;
}

void SliderBall::OnCaptureLost()
{
    // Losing the capture without a drag sends nothing, and a second call after the flag is cleared
    // cannot repeat the notification.
    if (!m_dragging)
        return;
    m_dragging = 0;
    Invalidate();
    SendNotify(NOTIFY_RELEASED, 0);
}

bool SliderBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_COLORS_CHANGED)
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

int32_t SliderBall::KnobOffset() const
{
    if (m_first == m_second)
        return 6;
    // This also holds for a reversed range, where both differences are negative: 75 in 100 to 0 at
    // length 160 gives 6 + (-25 * 100) / -100 = 31.
    return static_cast<int32_t>(6 + (int64_t{m_value} - m_first) * (Length() - 60) / (int64_t{m_second} - m_first));
}

bool SliderBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return UiBall::Draw(x, y, canvas);
    const bool horizontal = IsHorizontal();
    const int32_t length = Length();
    // (along, across) to ball coordinates.
    auto at = [horizontal](int32_t along, int32_t across, int32_t& bx, int32_t& by) {
        bx = horizontal ? along : across;
        by = horizontal ? across : along;
    };
    auto rect = [horizontal](int32_t a0, int32_t c0, int32_t a1, int32_t c1) {
        return horizontal ? UiRect(a0, c0, a1, c1) : UiRect(c0, a0, c1, a1);
    };
    int32_t bx, by;

    // Track.
    const UiColor track = theme->Color(m_trackColorIndex);
    if (track != UiTheme::NO_COLOR) {
        ImageBuffer& trackMask = theme->GetSkin(TRACK_STYLE).mask;
        KitDrawTinted(trackMask, track, x, y, canvas, 4, 4, 255);
        at(length - 56, 4, bx, by);
        KitDrawTinted(trackMask, track, x, y, canvas, bx, by, 255);
        const UiRect middle = rect(29, 4, length - 31, 54);
        UiFillRect(x, y, canvas, &middle, track, 255);
    }

    const int32_t m = KnobOffset();
    UiTheme::Skin& knob = theme->GetSkin(KNOB_STYLE);
    ImageBuffer& knobMask = knob.mask;
    const UiColor fill = theme->Color(m_fillColorIndex);
    const int32_t maskWidth = knobMask.Width();
    const int32_t maskHeight = knobMask.Height();

    // Fill bar from the zero point to the knob's centre.
    if (m_fill && fill != UiTheme::NO_COLOR) {
        knobMask.Fill(fill);
        int32_t zero;
        // The signs of the ends choose where the bar starts. With m_first at or above zero it
        // starts at the first end, rounded off by the near half of the knob mask; with m_second at
        // or below zero it starts at the far end.
        if (m_first >= 0) {
            const UiRect half = horizontal ? UiRect(0, 0, maskWidth / 2, maskHeight) : UiRect(0, 0, maskWidth, maskHeight / 2);
            UiBlitImageRect(knobMask, x, y, canvas, 6, 6, &half, 128);
            zero = 29;
        } else if (m_second <= 0) {
            const UiRect half = horizontal ? UiRect(maskWidth / 2, 0, maskWidth, maskHeight)
                                           : UiRect(0, maskHeight / 2, maskWidth, maskHeight);
            at(length - (horizontal ? maskWidth : maskHeight) / 2 - 8, 6, bx, by);
            UiBlitImageRect(knobMask, x, y, canvas, bx, by, &half, 128);
            zero = length - 31;
        } else {
            // For -50 to 50 at length 160, zero lies at 29 + 50 * 100 / 100 = 79, the middle of
            // the travel.
            zero = static_cast<int32_t>(29 - int64_t{m_first} * (length - 60) / (int64_t{m_second} - m_first));
        }
        const UiRect bar = rect(std::min(m + 23, zero), 6, std::max(m + 23, zero), 52);
        UiFillRect(x, y, canvas, &bar, fill, 128);
    }

    if (m_movable) {
        int32_t kx, ky;
        at(m, 6, kx, ky);
        UiColor tint = fill;
        int32_t opacity = 128;
        if (m_dragging) {
            KitDrawTinted(knob.shadow, 0xFFFFFF, x, y, canvas, kx - 5, ky - 5, 255);
            // The skin images belong to the theme and are shared, so the shadow whitened for the
            // glow must turn black again before anything else blits it.
            knob.shadow.Fill(0x000000);
            if (tint != UiTheme::NO_COLOR)
                tint = AdjustLuminance(tint, 50);
            opacity = 160;
        } else {
            UiBlitImage(knob.shadow, x, y, canvas, kx - 4, ky - 4, 255);
        }
        UiBlitImage(knob.face, x, y, canvas, kx, ky, 255);
        if (tint != UiTheme::NO_COLOR)
            KitDrawTinted(knobMask, tint, x, y, canvas, kx, ky, opacity);
        if (m_centreMark) {
            UiRect mark = horizontal ? UiRect(kx + 22, ky, kx + 23, ky + 46) : UiRect(kx, ky + 22, kx + 46, ky + 23);
            UiFillRect(x, y, canvas, &mark, 0x000000, 64);
            if (horizontal) {
                ++mark.left;
                ++mark.right;
            } else {
                ++mark.top;
                ++mark.bottom;
            }
            UiFillRect(x, y, canvas, &mark, 0xFFFFFF, 64);
        }
    } else if (m_fill && fill != UiTheme::NO_COLOR) {
        // Level-bar form: the bar's rounded end.
        knobMask.Fill(fill);
        // The far half of the mask goes at m + 23, where the bar stopped, so the two
        // half-transparent pieces can meet without a doubled overlap.
        if (m_first >= 0) {
            const UiRect half = horizontal ? UiRect(maskWidth / 2, 0, maskWidth, maskHeight)
                                           : UiRect(0, maskHeight / 2, maskWidth, maskHeight);
            at(m + 23, 6, bx, by);
            UiBlitImageRect(knobMask, x, y, canvas, bx, by, &half, 128);
        } else if (m_second <= 0) {
            const UiRect half = horizontal ? UiRect(0, 0, maskWidth / 2, maskHeight) : UiRect(0, 0, maskWidth, maskHeight / 2);
            at(m - 23, 6, bx, by);
            UiBlitImageRect(knobMask, x, y, canvas, bx, by, &half, 128);
        }
    }
    return UiBall::Draw(x, y, canvas);
}
