#pragma once
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>

// A coloured area with optional border images on its edges. The colour is the explicit colour,
// else the scheme entry of the index; index 999 draws only the children.
class PanelBall : public UiBall {
public:
    enum : uint32_t { BORDER_LEFT = 1, BORDER_TOP = 2, BORDER_RIGHT = 4, BORDER_BOTTOM = 8 };

    PanelBall();

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t borders,
                UiBall* parent);
    // A panel of colour index 4 without borders that carries its creator's tag.
    bool CreateTagged(int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    void SetColorIndex(int32_t colorIndex);
    void SetColor(UiColor color);

    int32_t Tag() const { return m_tag; }
    uint32_t Borders() const { return m_borders; }
    int32_t ColorIndex() const { return m_colorIndex; }

private:
    uint32_t m_borders = 0;
    int32_t m_colorIndex = COLOR_BACKGROUND;
    UiColor m_color;
    int32_t m_tag = 0;
};
