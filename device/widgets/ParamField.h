#pragma once
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>

class Param;

// The value field of one parameter: its name, its value and, at the right edge, a drag handle.
// A vertical drag on the handle changes the value through the device ball; any other press on an
// enabled field sends NOTIFY_PARAM_TOUCHED up (the press picks the parameter for a fader). It
// stores no value: every paint reads the device's mirror. UI thread only.
class ParamField : public UiBall {
public:
    static constexpr int32_t HEIGHT = 50;
    static constexpr int32_t HANDLE_WIDTH = 12;   // presses right of width - 12 grab the handle
    static constexpr int32_t DRAG_SPAN = 200;     // pixels over the whole range
    static constexpr int32_t FINE_DRAG_SPAN = 2000;
    static constexpr int32_t MAX_PIXELS_PER_STEP = 30;

    ParamField();
    ~ParamField() override;

    void OnCaptureLost() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;

    // Binds, then creates the field (id 1, 50 high) under the parent, not owned.
    bool Create(Param* param, int32_t x, int32_t y, int32_t width, UiBall* parent);
    // A display-only field: disabled, without drag handle.
    bool CreateDisabled(Param* param, int32_t x, int32_t y, int32_t width, UiBall* parent);
    void SetParam(Param* param);
    void SetDisabled(bool disabled);
    void SetDragHandle(bool shown);
    // The field's background; UiTheme::NO_COLOR: the scheme's colours.
    void SetColor(UiColor color);
    // Frees the touched-parameter fader when the field's parameter is selected and the field is
    // disabled or hidden.
    void ReleaseSelection();

    // The field's paint: background, name, value and handle, in the given text colours.
    void DrawField(int32_t x, int32_t y, ImageView& canvas, UiColor nameColor, UiColor valueColor);

    Param* GetParam() const { return m_link.GetParam(); }
    ParamLink& GetLink() { return m_link; }
    bool IsDisabled() const { return m_disabled; }
    bool HasDragHandle() const { return m_dragHandle; }
    bool IsDragging() const { return m_dragging; }
    bool IsFineDrag() const { return m_fine; }
    UiColor GetColor() const { return m_color; }

private:
    // Starts a drag when every condition holds; else an enabled field reports a touch.
    void Press(int32_t x, int32_t y, bool fine);
    bool IsSelected() const;

    ParamLink m_link;
    bool m_disabled = false;
    bool m_dragHandle = true;
    UiColor m_color;
    bool m_dragging = false;
    bool m_fine = false;        // the drag started with a double click
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    int32_t m_startIndex = 0;   // the value or list position when the drag started
};
