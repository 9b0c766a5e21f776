/*
 * Paints an equaliser band's switch as a framed face with three lines of text and keeps it
 * current. Create binds the switch through the base class and the next three ids to links of the
 * button's own. Draw reads the switch's value for the lit look and takes its text from Lines,
 * which has the editor's group format the values. A change reaches Notify, which repaints the
 * button and refreshes the strip's band texts.
 */
#include "algorithms/eq_fx_surround/EqBandTextButton.h"

#include "algorithms/eq_fx_surround/EqFaderSetBall.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "ui/UiText.h"

namespace {

constexpr UiColor BLACK = 0x000000;

}  // namespace

EqBandTextButton::EqBandTextButton()
{
    for (ParamLink& link : m_values) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

EqBandTextButton::~EqBandTextButton()
{
    for (ParamLink& link : m_values)
        link.Unbind();
}

bool EqBandTextButton::Create(ParamGroupBase* group, int32_t switchId, int32_t x, int32_t y, UiBall* parent,
                              EqFaderSetBall* strip, bool gainAlways)
{
    m_strip = strip;
    m_gainAlways = gainAlways;
    const auto param = [group](int32_t id) { return group ? group->GetParam(id) : nullptr; };
    const bool ok = ParamButton::Create(param(switchId), x, y, SKIN_LARGE, parent);
    // The ids after the switch are curve, frequency and gain in that order: switch 8 binds 9, 10
    // and 11.
    for (int32_t i = 0; i < 3; ++i)
        m_values[static_cast<size_t>(i)].Bind(param(switchId + 1 + i));
    return ok;
}

std::array<std::string, 3> EqBandTextButton::Lines()
{
    std::array<std::string, 3> lines;
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    const auto text = [&](const ParamLink& link) {
        Param* p = link.GetParam();
        // Without an editor's group or a bound parameter the line is empty, and the face is still
        // drawn.
        return group && p ? group->GetValueText(device, p, editor->OwnValue(p->GetId())) : std::string();
    };
    const Param* curve = m_values[0].GetParam();
    lines[0] = text(m_values[1]);
    // Curve value 17 still shows the gain; 18 is a filter and leaves the line empty, as does a
    // missing curve parameter, unless the gain is always shown.
    if (m_gainAlways || (curve && editor && !EqFaderSetBall::IsFilterCurve(editor->OwnValue(curve->GetId()))))
        lines[1] = text(m_values[2]);
    lines[2] = text(m_values[0]);
    return lines;
}

bool EqBandTextButton::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return false;
    const int32_t w = Width(), h = Height();
    const Param* sw = GetParam();
    AlgoBall* editor = FindAlgoBall(this);
    const bool lit = sw && editor && editor->OwnValue(sw->GetId()) > 0;
    if (!lit) {
        const UiRect shadow(6, 6, w - 12, h - 14);
        UiFillRect(x, y, canvas, &shadow, BLACK, 48);
    }
    // Each fill is one pixel smaller on every side than the last, so the earlier ones remain as
    // frames: at a width of 100 they span 3 to 85, 4 to 84 and 5 to 83.
    UiRect face(3, 3, w - 15, h - 17);
    UiFillRect(x, y, canvas, &face, BLACK, 128);
    face = UiRect(face.left + 1, face.top + 1, face.right - 1, face.bottom - 1);
    UiFillRect(x, y, canvas, &face, theme->Color(COLOR_INSET), 255);
    face = UiRect(face.left + 1, face.top + 1, face.right - 1, face.bottom - 1);
    UiFillRect(x, y, canvas, &face, theme->Color(lit ? COLOR_SELECTED : COLOR_FACE), 255);
    const std::array<std::string, 3> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t top = 5 + 16 * static_cast<int32_t>(i);
        UiDrawText(x, y, canvas, lines[i].c_str(), UiRect(3, top, w - 15, top + 16), DT_CENTER,
                   theme->Color(COLOR_TEXT), theme->GetFont(UiTheme::FONT_BOLD_12), 255);
    }
    return true;
}

bool EqBandTextButton::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The base class gets the message after this too, so its own handling goes on.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        if (m_strip)
            m_strip->UpdateBandTexts();
    }
    return ParamButton::Notify(code, sender, argument);
}
