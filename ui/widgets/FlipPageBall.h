#pragma once
#include "ui/UiBall.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"

#include <cstdint>

// A page that carries its own tab button, placed beside the page under the same parent. The owner
// of a page set answers the tabs' NOTIFY_ACTIVATED with SetActive; the page and its visible
// descendants then receive NOTIFY_PAGE_ACTIVE (1 activated, 0 deactivated).
class FlipPageBall : public UiBall {
public:
    // The tab: drawn so that the selected tab flows into the page through a band of the tab colour.
    class FlipButtonBall : public ButtonBall {
    public:
        enum : uint32_t { SIDE_LEFT = 1, SIDE_ABOVE = 2, SIDE_RIGHT = 4, SIDE_BELOW = 8 };

        FlipButtonBall() = default;

        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

        // The ball is at (x - 4, y - 4); (w + 10, h + 4) for a tab above or below the page, else (w + 4, h + 10).
        bool Create(int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height, int32_t style,
                    int32_t colorIndex, uint32_t sides, UiBall* parent);
        // Index 999 uses the colour.
        void SetTabColor(int32_t colorIndex, UiColor color);
        int32_t GetTabColorIndex() const { return m_tabColorIndex; }

        uint32_t Sides() const { return m_sides; }

        uint8_t m_keepFace = 0;   // a selected tab still draws its raised face

    private:
        uint32_t m_sides = 0;
        int32_t m_tabColorIndex = COLOR_BACKGROUND;
        UiColor m_tabColor = 0;
    };

    FlipPageBall() = default;
    ~FlipPageBall() override;

    void SetFont(Font* font) override;   // forwarded to the tab
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // Creates the page (id 1, invisible, disabled, not owned) in `page` under the parent, and its tab
    // beside it on the side where the tab point lies.
    virtual bool AddPage(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                         int32_t tabColorIndex, const UiRect& page, UiBall* parent);

    void SetActive(bool on);
    void ShowTab(bool on);
    void SetBackColor(UiColor color);   // UiTheme::NO_COLOR: no fill
    void SetButtonColor(int32_t colorIndex, UiColor color);

    FlipButtonBall& Tab() { return m_tab; }
    UiColor BackColor() const { return m_backColor; }

private:
    FlipButtonBall m_tab;
    UiColor m_backColor = 0xFFFFFFFF;
};
