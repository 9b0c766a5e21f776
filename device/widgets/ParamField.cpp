/*
 * Paints one parameter's name, value and drag handle, and turns vertical drags on the handle into
 * value changes. Both kinds of button press meet in Press, which starts a captured drag or reports
 * a touch. OnMouseMove then works out each new value from the press point and the start position,
 * not from the previous move, and sends it through the device ball. OnCaptureLost ends the drag.
 * Without a parameter, its group and a device ball there is no drag, and only the background is
 * painted.
 */
#include "device/widgets/ParamField.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsDiscrete(const Param* param)
{
    return param->GetDef() && param->GetDef()->discrete != 0;
}

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division rounds toward zero, so -1 / 120 gives 0; the nonzero remainder and the negative
    // a lower that to -1. Without it the first step of a downward drag would come later than that
    // of an upward one.
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

ParamField::ParamField() : m_color(UiTheme::NO_COLOR)
{
    m_link.SetOwner(this);
}

ParamField::~ParamField()
{
    m_link.Unbind();
}

bool ParamField::Create(Param* param, int32_t x, int32_t y, int32_t width, UiBall* parent)
{
    m_link.Bind(param);
    const bool ok = UiBall::Create(1, x, y, width, HEIGHT, 0, true, parent);
    SetOwned(false);
    return ok;
}

bool ParamField::CreateDisabled(Param* param, int32_t x, int32_t y, int32_t width, UiBall* parent)
{
    const bool ok = Create(param, x, y, width, parent);
    SetDisabled(true);
    SetDragHandle(false);
    return ok;
}

void ParamField::SetParam(Param* param)
{
    m_link.Bind(param);
    Invalidate();
}

void ParamField::SetDisabled(bool disabled)
{
    if (m_disabled != disabled) {
        m_disabled = disabled;
        Invalidate();
    }
    // Runs even when the flag was already set, so a repeated call still frees a selection made in
    // between.
    if (disabled)
        ReleaseSelection();
}

void ParamField::SetDragHandle(bool shown)
{
    if (m_dragHandle == shown)
        return;
    m_dragHandle = shown;
    Invalidate();
}

void ParamField::SetColor(UiColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    Invalidate();
}

bool ParamField::IsSelected() const
{
    const Param* param = m_link.GetParam();
    return param ? param->IsSelected() : m_link.GetHighlight() != 0;
}

void ParamField::ReleaseSelection()
{
    if (!IsSelected() || (!m_disabled && IsVisible()))
        return;
    if (DeviceBaseBall* device = FindDeviceBall(this))
        device->ReleaseSelection(m_link.GetParam());
}

bool ParamField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Argument 0 gives up the selection even on an enabled, visible field, which ReleaseSelection
    // would leave alone.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 0 && IsSelected()) {
        if (DeviceBaseBall* device = FindDeviceBall(this))
            device->ReleaseSelection(m_link.GetParam());
    }
    return UiBall::Notify(code, sender, argument);
}

void ParamField::Press(int32_t x, int32_t y, bool fine)
{
    if (m_disabled)
        return;
    DeviceHost* host = DeviceHost::Get();
    const bool controller = host && host->IsControllerMode();
    DeviceBaseBall* device = FindDeviceBall(this);
    Param* param = m_link.GetParam();
    // A drag needs controller mode off, a press on the handle, and a parameter reachable through
    // its group and the device. At width 100 the handle begins at x = 89; 88 still counts as a
    // touch.
    if (controller || !m_dragHandle || x <= Width() - HANDLE_WIDTH || !device || !param || !param->GetGroup()) {
        SendNotify(NOTIFY_PARAM_TOUCHED, 0);
        return;
    }
    ParamGroupBase* group = param->GetGroup();
    if (UiBall* parent = GetParent())
        parent->SetCapture(this);
    m_pressX = x;
    m_pressY = y;
    m_dragging = true;
    m_fine = fine;
    // For a parameter with a value list the start is kept as a list position, so that OnMouseMove
    // can add whole steps to it.
    const int32_t value = device->GetParamValue(group->GetPresetType(), group->GetGroup(), param->GetId());
    m_startIndex = group->ValueToIndex(param->GetId(), value);
    Invalidate();
}

bool ParamField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    Press(x, y, false);
    return true;
}

bool ParamField::OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDblClk(flags, x, y))
        return true;
    Press(x, y, true);
    return true;
}

bool ParamField::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (!m_dragging)
        return UiBall::OnMouseMove(flags, x, y);
    DeviceBaseBall* device = FindDeviceBall(this);
    Param* param = m_link.GetParam();
    if (!device || !param || !param->GetGroup())
        return true;
    ParamGroupBase* group = param->GetGroup();
    const int32_t id = param->GetId();
    int64_t lo = group->GetParamMin(device, id);
    int64_t hi = group->GetParamMax(device, id);
    const int32_t count = group->GetValueCount(id);
    // A listed parameter is dragged over its positions, not its values, so unevenly spaced values
    // still take equal mouse travel.
    if (count > 0) {
        lo = 0;
        hi = count - 1;
    }
    // A single value leaves nothing to drag, and a zero range would make the span zero and the
    // divisions below fail.
    if (lo >= hi)
        return true;
    const int64_t range = hi - lo;
    int64_t span = m_fine ? FINE_DRAG_SPAN : DRAG_SPAN;
    // Short ranges shrink the span so that no step takes more than 30 pixels: five values give
    // range 4 and span 120 instead of 200 or 2000.
    span = std::min(span, range * MAX_PIXELS_PER_STEP);
    int64_t dy = static_cast<int64_t>(m_pressY) - y;   // upward is positive
    // With range 4 and span 120 this adds 15, so 15 pixels up give 30 * 4 / 120 = 1 step, and 16
    // pixels down give -1 * 4 / 120, floored to -1 step.
    if (range < span)
        dy += span / (2 * range);                       // the first step comes half way
    // Clamped in 64 bits before the narrowing cast, so a drag far past the end stops at the end
    // value.
    const int64_t position = std::clamp(FloorDiv(dy * range, span) + m_startIndex, lo, hi);
    const int32_t value = group->IndexToValue(id, static_cast<int32_t>(position));
    device->ChangeParamValue(group->GetPresetType(), group->GetGroup(), id, value);
    return true;
}

bool ParamField::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    bool released = false;
    const bool taken = EndCaptureOnRelease(flags, x, y, &released);
    return released || taken;
}

void ParamField::OnCaptureLost()
{
    if (!m_dragging)
        return;
    // Nothing else in the class clears this flag, so a drag lasts until the capture is gone.
    m_dragging = false;
    Invalidate();
}

bool ParamField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (UiTheme* theme = UiTheme::Current())
        DrawField(x, y, canvas, theme->Color(COLOR_FACE_TEXT), theme->Color(COLOR_TEXT));
    return UiBall::Draw(x, y, canvas);
}

void ParamField::DrawField(int32_t x, int32_t y, ImageView& canvas, UiColor nameColor, UiColor valueColor)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    const int32_t w = Width();
    const int32_t h = Height();
    const UiColor scheme = theme->Color(IsSelected() ? COLOR_SELECTED : COLOR_FACE);
    // An enabled field with its own colour is filled with it whole. A disabled one gets the scheme
    // colour here, which remains as a one pixel frame and still shows the selection.
    UiFillRect(x, y, canvas, nullptr, (m_disabled || m_color == UiTheme::NO_COLOR) ? scheme : m_color, 255);
    if (m_disabled) {
        const UiRect inner(1, 1, w - 1, h - 1);
        UiFillRect(x, y, canvas, &inner, m_color == UiTheme::NO_COLOR ? theme->Color(COLOR_INSET) : m_color, 255);
    }

    Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!param || !param->GetGroup() || !device)
        return;
    ParamGroupBase* group = param->GetGroup();
    const int32_t id = param->GetId();
    const bool discrete = IsDiscrete(param);
    const int32_t lo = group->GetParamMin(device, id);
    const int32_t hi = group->GetParamMax(device, id);
    const int32_t value = group->GetShownValue(device, id);

    UiRect text(4, 6, w - 4, h - 6);
    // Keeps the text 3 pixels clear of what is drawn at the right: the discrete mark begins at w -
    // 10, the groove at w - 7.
    if (m_dragHandle)
        text.right = discrete ? w - 13 : w - 10;
    // A name wider than the text area takes a smaller regular size instead of losing its end.
    static constexpr UiTheme::FontId NAME_FONTS[] = {UiTheme::FONT_PLAIN_11, UiTheme::FONT_PLAIN_10,
                                                     UiTheme::FONT_PLAIN_9};
    const char* name = group->GetParamName(device, param);
    Font* nameFont = theme->FirstFittingFont(name, text, TEXT_TOP_LEFT, NAME_FONTS, std::size(NAME_FONTS));
    UiDrawText(x, y, canvas, name, text, TEXT_TOP_LEFT, nameColor,
               nameFont ? nameFont : theme->GetFont(UiTheme::FONT_PLAIN_11), 255);
    const std::string valueText = group->GetValueText(device, param, value);
    UiDrawText(x, y, canvas, valueText.c_str(), text, discrete ? TEXT_BOTTOM_LINE : TEXT_BOTTOM_RIGHT_LINE,
                valueColor, theme->GetFont(discrete ? UiTheme::FONT_BOLD_14 : UiTheme::FONT_BOLD_16), 255);

    if (!m_dragHandle)
        return;
    const UiRect groove(w - 7, 3, w - 3, h - 3);
    UiFillRect(x, y, canvas, &groove, theme->Color(COLOR_BACKGROUND), 255);
    int64_t p = value, top = hi, bottom = lo;
    const int32_t count = group->GetValueCount(id);
    if (count > 0) {
        // The clamp keeps the mark inside the groove whatever position the group returns for the
        // value.
        p = std::clamp<int64_t>(group->ValueToIndex(id, value), 0, count - 1);
        top = count - 1;
        bottom = 0;
    }
    if (top <= bottom)
        return;
    const UiColor mark = theme->Color(m_dragging ? COLOR_SELECTED : COLOR_FACE);
    if (discrete) {
        // At height 50 the mark spans 42 to 48 at the minimum (my = 50) and 2 to 8 at the maximum
        // (my = 10).
        const int32_t my = static_cast<int32_t>(h - (p - bottom) * (h - 10) / (top - bottom));
        const UiRect outer(w - 10, my - 8, w - 2, my - 2);
        const UiRect inner(w - 9, my - 7, w - 3, my - 3);
        UiFillRect(x, y, canvas, &outer, theme->Color(COLOR_BACKGROUND), 255);
        UiFillRect(x, y, canvas, &inner, mark, 255);
    } else {
        // At height 50 the bar's top moves from 45 at the minimum to 4 at the maximum while its
        // bottom stays at 46, so a sliver shows even at the minimum.
        const int32_t barTop = static_cast<int32_t>(h - (p - bottom) * (h - 9) / (top - bottom) - 5);
        const UiRect bar(w - 6, barTop, w - 4, h - 4);
        UiFillRect(x, y, canvas, &bar, mark, 255);
    }
}
