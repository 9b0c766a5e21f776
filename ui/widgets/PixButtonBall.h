#pragma once
#include "ui/widgets/ButtonBall.h"

// A button that is only a picture, tinted with its colour when it has one; sized to the picture.
// Pressed and selected do not change its look.
class PixButtonBall : public ButtonBall {
public:
    PixButtonBall();

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool Create(int32_t id, int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex, UiBall* parent);
    void SetColor(UiColor tint);          // UiTheme::NO_COLOR: use the colour index
    void SetOpacity(int32_t opacity);
    // Shows the picture from (sourceX, sourceY) to its right and bottom edges; 0 0 = all of it.
    void SetSource(int32_t sourceX, int32_t sourceY);

private:
    int32_t m_sourceX = 0;
    int32_t m_sourceY = 0;
};
