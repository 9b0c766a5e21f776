#pragma once
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

class Font;
class ImageBuffer;
class ImageView;
class UiBall;
struct UiRect;

// Width and height of a measured text; (-1, -1) when nothing could measure it.
struct UiTextSize {
    int32_t width = -1;
    int32_t height = -1;
};

// Everything the widget tree needs from the platform: invalidation at the root, the pointer, mouse
// capture, fonts, text and images. The toolkit reaches the one current host through Current();
// without a host, toolkit code does nothing or answers the neutral value. UI thread only.
class UiHost {
public:
    UiHost() = default;
    virtual ~UiHost();
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;

    // `rect` is in the root's coordinates. Answers whether the area was repainted at once.
    virtual bool Invalidate(UiBall* ball, const UiRect* rect, bool updateNow);
    // The pointer in the client coordinates of the window of the ball's root.
    virtual bool GetPointerPos(UiBall* ball, int32_t& x, int32_t& y);
    virtual void CaptureMouse(UiBall* ball, bool on);
    virtual bool CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed);
    virtual void DeleteFont(Font* font);
    // (x, y) is the ball point shown at the canvas's top-left; `rect` is in the same coordinates.
    virtual void DrawText(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                          uint32_t flags, UiColor color, const Font* font, int32_t opacity);
    virtual void DrawTextShadow(int32_t x, int32_t y, ImageView& canvas, const char* text, const UiRect& rect,
                                uint32_t flags, UiColor color, const Font* font, int32_t opacity, int32_t shadowX,
                                int32_t shadowY, int32_t shadowOpacity);
    virtual UiTextSize MeasureText(const char* text, const UiRect& rect, uint32_t flags, const Font* font);
    virtual int32_t ReservedQuery(int32_t argument);
    virtual bool LoadImageByName(ImageBuffer& image, const char* name);
    virtual bool LoadImageFromResource(ImageBuffer& image, int32_t number);
    // A name of decimal digits only loads that resource number; any other name goes by name.
    virtual bool LoadImage(ImageBuffer& image, const char* name);
    // The system clipboard's text (UTF-8); false, leaving `text` alone, when it holds none or
    // cannot be read. The clipboard is shared with other programs.
    virtual bool GetClipboardText(std::string& text);
    virtual bool SetClipboardText(const char* text);
    // The keyboard as it is now: Caps Lock toggled on, a Control key held.
    virtual bool IsCapsLockOn();
    virtual bool IsControlDown();

    uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

    // The toolkit's current host: null before a host exists and after it is gone.
    static UiHost* Current();
    static void SetCurrent(UiHost* host);

private:
    uint32_t m_flags = 1;   // written by UiBall::SetHostFlag
};
