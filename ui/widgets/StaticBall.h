#pragma once
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

class ImageBuffer;

// Static text, an image (tinted with the ball's colour when it has one) or a colour box.
class StaticBall : public UiBall {
public:
    StaticBall();
    ~StaticBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SetFont(Font* font) override;   // the ball's own font; redraws
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // A colour box.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, UiBall* parent);
    // An image, sized to it; the colour index tints it.
    bool CreateImage(int32_t x, int32_t y, ImageBuffer* image, int32_t colorIndex, UiBall* parent);
    bool CreateImagePart(int32_t x, int32_t y, int32_t width, int32_t height, ImageBuffer* image, int32_t sourceX,
                         int32_t sourceY, int32_t colorIndex, UiBall* parent);
    bool CreateText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, Font* font,
                    uint32_t flags, int32_t colorIndex, UiBall* parent);
    // A text ball sized to the text's measured extent (measured within the parent's size).
    bool CreateLabel(int32_t x, int32_t y, const char* text, Font* font, int32_t colorIndex, UiBall* parent);

    void SetText(const char* text, bool redraw);   // null = empty
    // The text, redrawn only when it differs from the one there (a caller that sets it on every
    // change of its links draws nothing new for the same text).
    void ChangeText(const char* text);
    void SetColor(UiColor color);                  // UiTheme::NO_COLOR: use the colour index
    void SetOpacity(int32_t opacity);
    void SetImage(ImageBuffer* image);

    const std::string& Text() const { return m_text; }
    Font* TextFont() const { return m_textFont; }
    bool IsTextBall() const { return m_textBall != 0; }

private:
    uint8_t m_textBall = 0;
    std::string m_text;
    Font* m_textFont = nullptr;      // not owned
    uint32_t m_flags = 0;
    ImageBuffer* m_image = nullptr;  // not owned
    int32_t m_sourceX = 0;
    int32_t m_sourceY = 0;
    int32_t m_colorIndex;
    UiColor m_color;
    int32_t m_opacity = 255;
};
