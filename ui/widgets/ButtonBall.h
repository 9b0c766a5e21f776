#pragma once
#include "platform/posix/TimeStamp.h"
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

class ImageBuffer;

// The skinned push button. The face is its skin style's face image with the tint mask in the
// button's colour over it and the style's shadow under it; colour indices 3 and 1 copy the theme's
// prepared images instead. It reports presses only by notifications travelling up:
// NOTIFY_ACTIVATED on the press and on each auto-repeat, NOTIFY_RELEASED when a held button is
// released over itself. Two-step creation: construct, then Create under a parent (not owned).
class ButtonBall : public UiBall {
public:
    ButtonBall();
    ~ButtonBall() override;

    void OnCaptureLost() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    void SetFont(Font* font) override;   // the button's own font; redraws
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;

    // The face's top-left lands on (x, y): the ball is at (x - 4, y - 4), face size plus 10.
    bool Create(int32_t id, const char* text, int32_t x, int32_t y, int32_t style, int32_t colorIndex,
                UiBall* parent);
    void SetText(const char* text, bool redraw);          // line 1; null = empty
    void SetTexts(const char* line1, const char* line2, const char* line3);
    void SetImage(ImageBuffer* image);                    // not owned
    void SetColor(int32_t colorIndex, UiColor color, int32_t opacity);
    void SetInactive(bool on);
    void SetSelected(bool on);

    // The face (skin or prepared image, picture and text) with its top-left at ball point (0, 0).
    void DrawFace(int32_t x, int32_t y, ImageView& canvas);
    // Shadow, face and tint mask; `down` draws the pressed look.
    void DrawSkin(int32_t x, int32_t y, ImageView& canvas, bool down);

    int32_t Style() const { return m_style; }
    const std::string& Text(int n) const { return m_lines[n < 0 || n > 2 ? 0 : n]; }
    Font* ButtonFont() const { return m_buttonFont; }
    int32_t ColorIndex() const { return m_colorIndex; }
    UiColor ExplicitColor() const { return m_color; }
    int32_t Opacity() const { return m_opacity; }
    bool IsInactive() const { return m_inactive != 0; }
    bool IsSelected() const { return m_selected != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    // Face size of the button's skin (0 0 when the skin has no face).
    int32_t FaceWidth() const;
    int32_t FaceHeight() const;

    uint8_t m_autoRepeat = 0;   // owners switch it on for stepping keys

protected:
    // Press bookkeeping shared with the split button: pressed, repeat time, capture, redraw.
    void BeginPress();

    int32_t m_style = SKIN_NORMAL;
    std::string m_lines[3];
    Font* m_buttonFont = nullptr;       // not owned
    ImageBuffer* m_image = nullptr;     // not owned
    int32_t m_colorIndex = COLOR_FACE;
    UiColor m_color;                    // UiTheme::NO_COLOR: use the index
    int32_t m_opacity = 255;
    uint8_t m_inactive = 0;
    uint8_t m_selected = 0;
    uint8_t m_pressed = 0;
    TimeStamp m_nextRepeat;
};
