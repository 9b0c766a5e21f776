#pragma once
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/UiRect.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>

// How a position parameter reads on the square's -8192..8191 scale: a parameter value times
// `step` is a square value, and a square value divided by `step` is held to minimum..maximum.
struct PositionScale {
    int32_t step = 1;
    int32_t minimum = -8192;
    int32_t maximum = 8191;
};

// The sources a position view shows, in its editor's own group: source s has its level, X and Y
// at levelId, xId and yId plus s * stride; selectId names the selected source (-1: source 0).
struct PositionSources {
    int32_t count = 1;
    int32_t stride = 0;
    int32_t levelId = -1;   // -1: every dot drawn at full strength
    int32_t xId = 0;
    int32_t yId = 1;
    int32_t selectId = -1;
};

// A square listening area of 261 x 261 pixels with one dot per source placed by its X and Y
// (left to right, bottom to top) and shaded by its level, a tinted glow on the selected source
// and, while the controller's MIDI joystick is enabled, a second glow that follows the joystick
// and the grab switch beside the square. A press or drag in the square sends the selected
// source's X and Y to the device ball; the dots move when the values come back. Changes of the
// shown parameters and joystick moves redraw only the square and the glow's reach around it.
// UI thread only.
class PositionViewBall : public PanelBall {
public:
    static constexpr int32_t EDGE = 261;
    static constexpr int32_t TOP = 15;
    static constexpr int32_t JOYSTICK_MARGIN = 60;   // the strip left of the square holding the switch
    static constexpr int32_t GLOW_REACH = 10;
    static constexpr int32_t GRAB_ID = 1000;
    static constexpr int MAX_SOURCES = 8;
    static constexpr UiColor SELECTED_GLOW = THEME_AMBER;

    PositionViewBall();
    ~PositionViewBall() override;

    // Binds the sources' parameters of the editor above `parent`.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent, const PositionSources& sources,
                const PositionScale& scale = PositionScale());

    // Reads the joystick's setup and state again, places the square and shows the grab switch.
    void RefreshJoystick();
    // Sends the selected source's X and Y for a point of the view, clamped to the square.
    void SetPositionFromPoint(int32_t x, int32_t y);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnCaptureLost() override;

    // The maps between the square and values (integer, truncating). A pixel offset into the square
    // (clamped to 0..EDGE - 1) as a value from the left or bottom edge; the offset of a value.
    static int32_t ValueFromOffset(int32_t offset, const PositionScale& scale);
    static int32_t OffsetFromValue(int32_t value, const PositionScale& scale);
    // The offset of a joystick position -32767..32767.
    static int32_t OffsetFromJoystick(int32_t position);
    // The square's left edge in a view `width` wide, with or without the joystick's strip.
    static int32_t SquareLeft(int32_t width, bool joystick);

    int32_t Left() const { return m_left; }
    // A grab switch latched or not, in its latched look or the face colour.
    static void ShowGrab(ButtonBall& grab, bool latched);
    // A press of the grab switch: the root's joystick switch inverted and shown on `grab`.
    static void ToggleGrab(ButtonBall& grab);

    // The square grown by the glow's reach: all that a change redraws.
    UiRect SquareArea() const;
    ButtonBall& GrabSwitch() { return m_grab; }
    bool IsDragging() const { return m_dragging; }
    const JoystickState& JoystickCopy() const { return m_state; }

private:
    void InvalidateSquare();
    int32_t Value(int32_t id);
    // The selected source, or -1 when the selection names none.
    int32_t Selected();

    ButtonBall m_grab;
    int16_t m_left = 0;
    int16_t m_top = TOP;
    JoystickSetup m_setup;
    JoystickState m_state;
    bool m_dragging = false;
    PositionSources m_sources;
    PositionScale m_scale;
    std::array<ParamLink, 3 * MAX_SOURCES> m_links;   // level, X, Y of each source
    ParamLink m_selectLink;
};
