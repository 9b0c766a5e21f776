#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"

#include <cstdint>

// The value control: a rounded track with a round knob, optionally with a fill bar from the zero
// point (or the low end) to the knob. Horizontal when lower than wide. With the knob hidden it is a
// level bar. Sends NOTIFY_ACTIVATED on every value set from the pointer and NOTIFY_RELEASED when a
// drag ends.
class SliderBall : public UiBall {
public:
    SliderBall() = default;

    void OnCaptureLost() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;

    // The ball is placed at (x - 4, y - 4), 10 pixels larger each way than asked; not owned.
    bool Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fillColorIndex,
                UiBall* parent);
    // Stores the ends (either may be the larger), clamps the value between them, redraws.
    void SetRange(int32_t first, int32_t second, int32_t value, bool fill);
    void SetValue(int32_t value);   // clamped; no notification
    void SetMovable(bool movable);
    void SetTrackColorIndex(int32_t index);
    void SetFillColorIndex(int32_t index);
    // The value a pointer at ball point (x, y) sets; stores it, redraws and notifies.
    void SetValueFromPoint(int32_t x, int32_t y);
    // The value for position p along the slider (pointer coordinate minus 4); `first` when the ends are equal.
    int32_t ValueAt(int32_t p) const;

    bool IsHorizontal() const { return Height() < Width(); }
    int32_t Length() const { return IsHorizontal() ? Width() : Height(); }
    int32_t First() const { return m_first; }
    int32_t Second() const { return m_second; }
    int32_t Value() const { return m_value; }
    int32_t FillColorIndex() const { return m_fillColorIndex; }
    bool IsDragging() const { return m_dragging != 0; }
    bool IsMovable() const { return m_movable != 0; }
    // Offset of the knob's corner along the slider.
    int32_t KnobOffset() const;

    uint8_t m_centreMark = 0;   // owners set it directly

private:
    int32_t Clamp(int32_t value) const;

    int32_t m_fillColorIndex = COLOR_FACE;
    int32_t m_trackColorIndex = COLOR_BACKGROUND;
    int32_t m_first = 0;
    int32_t m_second = 100;
    int32_t m_value = 0;
    uint8_t m_fill = 1;
    uint8_t m_movable = 1;
    uint8_t m_dragging = 0;
};
