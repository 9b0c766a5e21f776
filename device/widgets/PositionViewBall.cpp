/*
 * Shows sources as dots on a square and lets the mouse move the selected one; while the joystick
 * is enabled, its position and a grab button are shown as well. A drag turns mouse pixels into x
 * and y values that go out through the device ball. The links bound in Create report changes as
 * NOTIFY_PARAM_CHANGED, which repaints the square, while the values themselves are read through
 * the editor ball. Tick and page activation call RefreshJoystick, which also moves the square when
 * the joystick is switched on or off.
 */
#include "device/widgets/PositionViewBall.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>

namespace {

constexpr int32_t SQUARE_SPAN = 16384;    // -8192..8191
constexpr int32_t JOYSTICK_SPAN = 65535;  // -32767..32767
// A source at or below this level gets no dot.
constexpr int32_t LEVEL_OFF = -100;
constexpr int32_t DOT_OPACITY_FLOOR = 64;
constexpr UiColor GRAB_LATCHED = THEME_AMBER;
constexpr int32_t EXPLICIT_COLOR_INDEX = 999;

}  // namespace

PositionViewBall::PositionViewBall()
{
    for (ParamLink& link : m_links) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
    m_selectLink.SetNotify(false);
    m_selectLink.SetOwner(this);
}

PositionViewBall::~PositionViewBall()
{
    for (ParamLink& link : m_links)
        link.Unbind();
    m_selectLink.Unbind();
}

int32_t PositionViewBall::ValueFromOffset(int32_t offset, const PositionScale& scale)
{
    const int32_t d = std::clamp(offset, 0, EDGE - 1);
    // Offset 0 gives -8192 and EDGE - 1 gives 8191; with step 128 the division below turns these
    // into -64 and 63 before the limits apply.
    const int32_t value = d * (SQUARE_SPAN - 1) / (EDGE - 1) - SQUARE_SPAN / 2;
    const int32_t step = scale.step > 0 ? scale.step : 1;
    return std::clamp(value / step, scale.minimum, scale.maximum);
}

int32_t PositionViewBall::OffsetFromValue(int32_t value, const PositionScale& scale)
{
    // Not clamped: a scaled value from -8192 to 8191 lands on 0 to EDGE - 1, but one beyond that
    // can land off the square.
    const int64_t v = static_cast<int64_t>(value) * (scale.step > 0 ? scale.step : 1) + SQUARE_SPAN / 2;
    return static_cast<int32_t>(v * EDGE / SQUARE_SPAN);
}

int32_t PositionViewBall::OffsetFromJoystick(int32_t position)
{
    // Position -32767 gives 0, and 32767 gives 65534 * EDGE / 65535, which rounds down to EDGE -
    // 1.
    return static_cast<int32_t>((static_cast<int64_t>(position) + JOYSTICK_SPAN / 2) * EDGE / JOYSTICK_SPAN);
}

int32_t PositionViewBall::SquareLeft(int32_t width, bool joystick)
{
    const int32_t margin = joystick ? JOYSTICK_MARGIN : 0;
    // Centres the square in what the margin leaves of the width.
    return margin + (width - margin - EDGE) / 2;
}

bool PositionViewBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent,
                              const PositionSources& sources, const PositionScale& scale)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, BORDER_BOTTOM, parent);
    m_sources = sources;
    // Each source takes three entries of m_links, so the count is bounded before it serves as an
    // index.
    m_sources.count = std::clamp(sources.count, 0, MAX_SOURCES);
    m_scale = scale;
    m_left = static_cast<int16_t>(SquareLeft(width, false));
    m_top = TOP;
    m_dragging = false;
    ok = m_grab.Create(GRAB_ID, nullptr, 5, 120, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_grab.SetTexts("Stick", "Grab", nullptr);
    m_grab.SetVisible(false);

    AlgoBall* editor = FindAlgoBall(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // The panel and the grab button have been created by now; only the bindings are left out.
    if (!group)
        return false;
    const auto param = [group](int32_t id) { return id >= 0 ? group->GetParam(id) : nullptr; };
    for (int32_t s = 0; s < m_sources.count; ++s) {
        const int32_t shift = s * m_sources.stride;
        const auto link = [this, s](int k) -> ParamLink& { return m_links[static_cast<size_t>(3 * s + k)]; };
        // The base id is tested before the shift is added: a level id of -1 with stride 3 would
        // otherwise become id 2 for the second source.
        link(0).Bind(m_sources.levelId >= 0 ? param(m_sources.levelId + shift) : nullptr);
        link(1).Bind(param(m_sources.xId + shift));
        link(2).Bind(param(m_sources.yId + shift));
    }
    m_selectLink.Bind(param(m_sources.selectId));
    return ok;
}

// The glows are centred on a point and reach past the square's edge, so repainting the bare square
// would leave parts of them behind.
UiRect PositionViewBall::SquareArea() const
{
    return UiRect(m_left - GLOW_REACH, m_top - GLOW_REACH, m_left + EDGE + GLOW_REACH, m_top + EDGE + GLOW_REACH);
}

void PositionViewBall::InvalidateSquare()
{
    const UiRect area = SquareArea();
    Invalidate(&area, false, false);
}

void PositionViewBall::ShowGrab(ButtonBall& grab, bool latched)
{
    grab.SetSelected(latched);
    if (latched)
        grab.SetColor(EXPLICIT_COLOR_INDEX, GRAB_LATCHED, 255);
    else
        grab.SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
}

void PositionViewBall::ToggleGrab(ButtonBall& grab)
{
    DeviceHost* host = DeviceHost::Get();
    JoystickState now;
    if (host)
        host->GetJoystickState(0, now);
    // Flips the switch as just read from the host, since m_state is only as recent as the last
    // RefreshJoystick.
    const uint8_t latched = now.grabSwitch ? 0 : 1;
    if (host)
        host->SetJoystickSwitch(0, latched);
    ShowGrab(grab, latched != 0);
}

void PositionViewBall::RefreshJoystick()
{
    if (DeviceHost* host = DeviceHost::Get()) {
        host->GetJoystickSetup(0, m_setup);
        // Storing the state also takes over its change count, which keeps Tick from refreshing
        // again until the next change.
        host->GetJoystickState(0, m_state);
    }
    const bool enabled = m_setup.enabled != 0;
    InvalidateSquare();   // where the square was
    m_left = static_cast<int16_t>(SquareLeft(Width(), enabled));
    InvalidateSquare();
    m_grab.SetVisible(enabled);
    ShowGrab(m_grab, m_state.grabSwitch != 0);
}

int32_t PositionViewBall::Value(int32_t id)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor && id >= 0 ? editor->OwnValue(id) : 0;
}

int32_t PositionViewBall::Selected()
{
    // Without a select parameter the first source counts as selected; a select value outside the
    // count means none, and then a drag changes nothing.
    if (m_sources.selectId < 0)
        return m_sources.count > 0 ? 0 : -1;
    const int32_t sel = Value(m_sources.selectId);
    return sel >= 0 && sel < m_sources.count ? sel : -1;
}

void PositionViewBall::SetPositionFromPoint(int32_t x, int32_t y)
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t sel = Selected();
    if (!editor || !device || sel < 0)
        return;
    const int32_t vx = ValueFromOffset(x - m_left, m_scale);
    // Rows grow downward but values grow upward, so the row is flipped: the top row gives EDGE -
    // 1. The clamp comes first and holds a drag outside the square at its edge.
    const int32_t vy = ValueFromOffset(EDGE - 1 - std::clamp(y - m_top, 0, EDGE - 1), m_scale);
    const int32_t shift = sel * m_sources.stride;
    device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, m_sources.xId + shift, vx);
    device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, m_sources.yId + shift, vy);
}

bool PositionViewBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    UiBlitImage(theme->GetImage(UiTheme::IMAGE_202), x, y, canvas, m_left, m_top, 64);

    const int32_t sel = Selected();
    const bool joystick = m_setup.enabled != 0;
    // The joystick is read again for this paint; without a host the stored state is used.
    JoystickState fresh = m_state;
    if (joystick) {
        if (DeviceHost* host = DeviceHost::Get())
            host->GetJoystickState(0, fresh);
    }
    const ImageBuffer& dot = theme->GetSkin(SKIN_LAMP).face;
    int32_t selX = 0, selY = 0;
    for (int32_t s = 0; s < m_sources.count; ++s) {
        const int32_t shift = s * m_sources.stride;
        const int32_t px = m_left + OffsetFromValue(Value(m_sources.xId + shift), m_scale);
        const int32_t py = m_top + EDGE - 1 - OffsetFromValue(Value(m_sources.yId + shift), m_scale);
        // Noted before the level test, so the selected source keeps its glow even when its dot is
        // left out.
        if (s == sel) {
            selX = px;
            selY = py;
        }
        const int32_t level = m_sources.levelId >= 0 ? Value(m_sources.levelId + shift) : 0;
        if (level > LEVEL_OFF) {
            // Level -50 gives 64 + 50 * 191 / 100 = 159; level 0 and above, or no level parameter,
            // gives 255.
            const int32_t opacity = DOT_OPACITY_FLOOR + (std::min(level, 0) - LEVEL_OFF) * (255 - DOT_OPACITY_FLOOR) / 100;
            UiBlitImage(dot, x, y, canvas, px - 3, py - 3, opacity);
        }
    }
    ImageBuffer& glow = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
    if (joystick) {
        const int32_t jx = m_left + OffsetFromJoystick(fresh.x);
        const int32_t jy = m_top + EDGE - 1 - OffsetFromJoystick(fresh.y);
        KitDrawTinted(glow, fresh.grabSwitch ? 0xFFFFFF : 0x000000, x, y, canvas, jx - glow.Width() / 2,
                      jy - glow.Height() / 2, 255);
    }
    if (sel >= 0)
        KitDrawTinted(glow, SELECTED_GLOW, x, y, canvas, selX - glow.Width() / 2, selY - glow.Height() / 2, 255);
    return drawn;
}

bool PositionViewBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    // The capture is set through the parent, so without one the press is consumed and no drag
    // starts.
    if (!GetParent())
        return true;
    if (x >= m_left && x < m_left + EDGE && y >= m_top && y < m_top + EDGE) {
        GetParent()->SetCapture(this);
        m_dragging = true;
        SetPositionFromPoint(x, y);
    }
    return true;
}

bool PositionViewBall::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnMouseMove(flags, x, y))
        return true;
    if (m_dragging)
        SetPositionFromPoint(x, y);
    return true;
}

bool PositionViewBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    EndCaptureOnRelease(flags, x, y);
    return true;
}

void PositionViewBall::OnCaptureLost()
{
    m_dragging = false;
}

bool PositionViewBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            RefreshJoystick();
        break;
    case NOTIFY_ACTIVATED:
        if (sender == &m_grab)
            ToggleGrab(m_grab);
        // An activation stops here whichever ball sent it, and the base is not told.
        return true;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            InvalidateSquare();
            return true;
        }
        break;
    default:
        break;
    }
    return UiBall::Notify(code, sender, argument);
}

bool PositionViewBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    DeviceHost* host = DeviceHost::Get();
    if (host && host->GetJoystickChangeCount() != m_state.changeCount) {
        RefreshJoystick();
        changed = true;
    }
    // The base call stands on the left so that it runs after a joystick change too; in the other
    // order || would skip it.
    return UiBall::Tick(count, now) || changed;
}
