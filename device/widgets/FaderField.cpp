/*
 * Paints one fader's cell with the name and value of the parameter on it, and follows the
 * controller's touch state. The device ball's cells and fields are laid out in a row, and a
 * field's id is its only record of which fader it stands for. Setters change the look and ask for
 * a redraw, Tick polls the touch state, and Draw reads name, range and value anew through the
 * device ball.
 */
#include "device/widgets/FaderField.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>

namespace {

// The largest font of `ids` (largest first) in which `text` fits `rect` on one line; the last
// one when none fits.
Font* LargestFitting(const char* text, const UiRect& rect, const UiTheme::FontId* ids, int count)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme || count < 1)
        return nullptr;
    Font* font = theme->FirstFittingFont(text, rect, TEXT_CENTRED_LINE, ids, count);
    // The fallback is the last and smallest font, so a very long text may still be wider than its
    // rectangle.
    return font ? font : theme->GetFont(ids[count - 1]);
}

}  // namespace

FaderField::FaderField()
{
    m_link.SetOwner(this);
}

FaderField::~FaderField()
{
    m_link.Unbind();
}

void FaderField::CreateRow(UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    if (!device)
        return;
    const int32_t width = parent->Width();
    const int32_t top = parent->Height() - DeviceBaseBall::FADER_ROW_HEIGHT;
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
        // Both edges are scaled from the full width, so rounding leaves no gap or overlap: at 1024
        // pixels the six cells start at 0, 170, 341, 512, 682 and 853.
        const int32_t left = width * n / DeviceBaseBall::FADER_COUNT;
        const int32_t right = width * (n + 1) / DeviceBaseBall::FADER_COUNT;
        UiBall* cell = device->GetFaderCell(n);
        cell->Create(1, left, top, right - left, DeviceBaseBall::FADER_ROW_HEIGHT, 0, true, parent);
        // The cells and fields are the device ball's own objects, so their parents must not delete
        // them.
        cell->SetOwned(false);
        FaderField* field = device->GetFaderField(n);
        // Tick subtracts FIRST_ID again to get the fader number, so the ids must stay consecutive.
        field->CreateFullSize(FIRST_ID + n, cell);
        field->SetOwned(false);
    }
}

void FaderField::SetParam(Param* param)
{
    m_link.Bind(param);
    // Fine belongs to the former parameter. Clearing it here also keeps an unbound field from
    // staying fine, since SetFine does nothing without a parameter.
    m_fine = false;
    Invalidate();
}

void FaderField::SetCurrent(bool on)
{
    if (m_current == on)
        return;
    m_current = on;
    Invalidate();
}

void FaderField::SetFine(bool on)
{
    if (!m_link.GetParam() || m_fine == on)
        return;
    m_fine = on;
    Invalidate();
}

void FaderField::SetStyle(int32_t colorIndex)
{
    if (m_colorIndex == colorIndex)
        return;
    m_colorIndex = colorIndex;
    Invalidate();
}

bool FaderField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The notification is sent only when the base did not handle the press, but the press counts
    // as handled either way.
    if (!UiBall::OnLButtonDown(flags, x, y))
        SendNotify(NOTIFY_ACTIVATED, 0);
    return true;
}

bool FaderField::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = false;
    if (DeviceBaseBall* device = FindDeviceBall(this)) {
        // Starts from the present state, so a query that writes nothing counts as no change.
        bool touched = m_touched;
        device->GetControllerState(GetId() - FIRST_ID, touched);
        if (touched != m_touched) {
            m_touched = touched;
            Invalidate();
            changed = true;
        }
    }
    // The base tick stands first because the short circuit would skip it whenever the touch state
    // had changed.
    return UiBall::Tick(count, now) || changed;
}

bool FaderField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return UiBall::Draw(x, y, canvas);
    const int32_t w = Width();
    const int32_t h = Height();
    // The highlight shows on the plain panel colour only; any other style keeps its own colour.
    const bool lit = m_link.GetHighlight() && m_colorIndex == COLOR_PANEL;
    UiColor c = theme->Color(lit ? int32_t{COLOR_ACCENT} : m_colorIndex);
    if (m_touched)
        c = AdjustLuminance(c, 30);
    // The steps add up: a field both touched and fine is raised by 30 and then by 20.
    if (m_fine)
        c = AdjustLuminance(c, 20);
    if (m_current) {
        UiFillRect(x, y, canvas, nullptr, AdjustLuminance(c, 10), 255);
        const UiColor light = AdjustLuminance(c, 20);
        for (int32_t line = 0; line < h; ++line) {
            if (line % 3 == 1)
                continue;
            const UiRect row(0, line, w, line + 1);
            UiFillRect(x, y, canvas, &row, line % 3 == 0 ? light : c, 255);
        }
    } else {
        UiFillRect(x, y, canvas, nullptr, c, 255);
    }
    if (m_fine)
        UiBlitImage(theme->GetImage(UiTheme::IMAGE_201), x, y, canvas, 0, 0, 128);

    Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (param && device && param->GetGroup()) {
        ParamGroupBase* group = param->GetGroup();
        const int32_t id = param->GetId();
        const char* name = group->GetParamShortName(device, param);
        // Name and value share the height: in a field 50 high the name gets 2 to 24 and the value
        // 26 to 48.
        const UiRect upper(2, 2, w - 2, h / 2 - 1);
        static constexpr UiTheme::FontId NAME_FONTS[] = {UiTheme::FONT_PLAIN_13, UiTheme::FONT_PLAIN_12,
                                                         UiTheme::FONT_PLAIN_11};
        UiDrawText(x, y, canvas, name, upper, TEXT_CENTRED_LINE, theme->Color(COLOR_TEXT),
                    LargestFitting(name, upper, NAME_FONTS, 3), 255);

        const int32_t lo = group->GetParamMin(device, id);
        const int32_t hi = group->GetParamMax(device, id);
        const int32_t raw = device->GetParamValue(group->GetPresetType(), group->GetGroup(), id);
        // With a range of 0 to 100 a raw 120 is shown as 100. The order test is needed because
        // std::clamp is undefined when the low bound exceeds the high one.
        const int32_t value = lo <= hi ? std::clamp(raw, lo, hi) : raw;   // an inverted range clamps nothing
        const std::string text = group->GetValueText(device, param, value);
        const UiRect lower(2, h / 2 + 1, w - 2, h - 2);
        static constexpr UiTheme::FontId VALUE_FONTS[] = {UiTheme::FONT_BOLD_16, UiTheme::FONT_BOLD_15,
                                                          UiTheme::FONT_BOLD_14, UiTheme::FONT_BOLD_13,
                                                          UiTheme::FONT_BOLD_12, UiTheme::FONT_BOLD_11};
        const bool discrete = param->GetDef() && param->GetDef()->discrete;
        // The same offset moves the start of the font list and shortens its count, so 2 leaves the
        // four fonts from bold 14 to bold 11 and never reads past the end.
        const int first = discrete ? 2 : 0;   // discrete values start at bold 14
        UiDrawText(x, y, canvas, text.c_str(), lower, TEXT_CENTRED_LINE, theme->Color(COLOR_TEXT),
                    LargestFitting(text.c_str(), lower, VALUE_FONTS + first, 6 - first), 255);
    }
    // The base draws last, on top of the name and value.
    return UiBall::Draw(x, y, canvas);
}
