/*
 * Lays out a page and its tab as two balls under one parent and paints the tab so that it runs
 * into the page. AddPage picks the side from the tab point and stretches the tab up to that page
 * edge; the tab's Create adds margins around the face, and its Draw rebuilds the shape from the
 * same side flag. The page's enabled flag doubles as its active state: SetActive changes it
 * together with visibility and the tab's selection, and ShowTab reads it.
 */
#include "ui/widgets/FlipPageBall.h"

#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageBuffer.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

// Vertical distance in pixels between the two text lines of a tab.
constexpr int32_t LINE_STEP = 14;

}  // namespace

FlipPageBall::~FlipPageBall() = default;

// The tests run left, above, right, below and the first match wins, so a point both left of and
// above the page gives a left tab. A point within the page keeps the face size and SIDE_LEFT.
// Without a theme the face counts as 0 by 0.
bool FlipPageBall::AddPage(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                           int32_t tabColorIndex, const UiRect& page, UiBall* parent)
{
    bool ok = UiBall::Create(1, page.left, page.top, page.Width(), page.Height(), 0, false, parent);
    SetEnabled(false);
    SetOwned(false);

    UiTheme* theme = UiTheme::Current();
    const int32_t faceWidth = theme ? theme->GetSkin(tabStyle).face.Width() : 0;
    const int32_t faceHeight = theme ? theme->GetSkin(tabStyle).face.Height() : 0;
    int32_t x = tabX, y = tabY, w = faceWidth, h = faceHeight;
    uint32_t side = FlipButtonBall::SIDE_LEFT;
    if (tabX < page.left) {
        // Reaches to the page: with tabX 80 and page.left 200 the width is 120, whatever the face
        // measures.
        w = page.left - tabX;
    } else if (tabY < page.top) {
        side = FlipButtonBall::SIDE_ABOVE;
        h = page.top - tabY;
    } else if (page.right < tabX) {
        side = FlipButtonBall::SIDE_RIGHT;
        // On this side the tab starts at the page edge and the face is added to the gap:
        // page.right 500, tabX 520 and a face 100 wide give x 500 and width 120.
        x = page.right;
        w = faceWidth + (tabX - page.right);
    } else if (page.bottom < tabY) {
        side = FlipButtonBall::SIDE_BELOW;
        y = page.bottom;
        h = faceHeight + (tabY - page.bottom);
    }
    // The call stands before ok so that the tab is created even when creating the page failed.
    ok = m_tab.Create(tabId, tabText, x, y, w, h, tabStyle, tabColorIndex, side, parent) && ok;
    m_backColor = UiTheme::NO_COLOR;
    return ok;
}

void FlipPageBall::SetActive(bool on)
{
    // Also makes SetActive(false) on a fresh page do nothing, since AddPage leaves it disabled.
    if (IsEnabled() == on)
        return;
    SetEnabled(on);
    SetVisible(on);
    m_tab.SetSelected(on);
    // Tests the ancestors but not the page itself, so a page just hidden by deactivation still
    // gets its 0. Under a hidden ancestor the state changes without a notification.
    for (UiBall* ball = GetParent(); ball; ball = ball->GetParent())
        if (!ball->IsVisible())
            return;
    Notify(NOTIFY_PAGE_ACTIVE, this, on ? 1 : 0);
}

void FlipPageBall::ShowTab(bool on)
{
    m_tab.SetVisible(on);
    // An inactive page is hidden already and must stay so when its tab is shown again.
    if (IsEnabled())
        SetVisible(on);
}

void FlipPageBall::SetBackColor(UiColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    Invalidate();
}

void FlipPageBall::SetButtonColor(int32_t colorIndex, UiColor color)
{
    m_tab.SetColor(colorIndex, color, 255);
}

void FlipPageBall::SetFont(Font* font)
{
    m_tab.SetFont(font);
}

bool FlipPageBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (m_backColor != UiTheme::NO_COLOR)
        UiFillRect(x, y, canvas, nullptr, m_backColor, 255);
    return UiBall::Draw(x, y, canvas);
}

bool FlipPageBall::FlipButtonBall::Create(int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                                          int32_t height, int32_t style, int32_t colorIndex, uint32_t sides,
                                          UiBall* parent)
{
    m_style = style;
    m_lines[0] = text ? text : "";
    m_colorIndex = colorIndex;
    m_color = UiTheme::NO_COLOR;
    m_opacity = 255;
    m_sides = sides;
    m_tabColorIndex = COLOR_BACKGROUND;
    m_tabColor = 0;
    UiTheme* theme = UiTheme::Current();
    // A font that is already set is kept; the theme's button font is only the default.
    if (!m_buttonFont && theme)
        m_buttonFont = theme->GetFont(UiTheme::FONT_BUTTON);
    const bool vertical = (sides & (SIDE_ABOVE | SIDE_BELOW)) != 0;
    // The extra size is larger across the tab than along it, so that a left tab ends on the page
    // edge: x 80 and width 120 give a ball from 76 to 200.
    const bool ok = UiBall::Create(id, x - 4, y - 4, vertical ? width + 10 : width + 4,
                                   vertical ? height + 4 : height + 10, 0, true, parent);
    // The tab is a member of its page, so the parent must not delete it.
    SetOwned(false);
    return ok;
}

void FlipPageBall::FlipButtonBall::SetTabColor(int32_t colorIndex, UiColor color)
{
    if (colorIndex == m_tabColorIndex && color == m_tabColor)
        return;
    m_tabColorIndex = colorIndex;
    m_tabColor = color;
    Invalidate();
}

bool FlipPageBall::FlipButtonBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return UiBall::Draw(x, y, canvas);
    UiTheme::Skin& skin = theme->GetSkin(m_style);
    const int32_t w = Width();
    const int32_t h = Height();
    const int32_t fw = skin.face.Width();
    const int32_t fh = skin.face.Height();
    const int32_t tw = skin.tab.Width();
    const int32_t th = skin.tab.Height();
    const UiColor frame = theme->Color(COLOR_BACKGROUND);

    // 1. The half of the tab outline that faces away from the page, and two lines joining it to the page.
    if (m_sides & SIDE_LEFT) {
        // The subtraction rounds up for an odd width: 109 gives a half 55 wide. Both lines are 2
        // pixels thick and run from the middle of the face to the ball's page edge.
        const UiRect half(0, 0, tw - tw / 2, th);
        UiBlitImageRect(skin.tab, x, y, canvas, 2, 2, &half, 255);
        const UiRect a(fw / 2 + 4, 2, w, 4), b(fw / 2 + 4, fh + 4, w, fh + 6);
        UiFillRect(x, y, canvas, &a, frame, 255);
        UiFillRect(x, y, canvas, &b, frame, 255);
    } else if (m_sides & SIDE_RIGHT) {
        const UiRect half(tw / 2, 0, tw, th);
        UiBlitImageRect(skin.tab, x, y, canvas, (tw - tw / 2) / 2 + w - fw - 8, 2, &half, 255);
        const UiRect a(0, 2, w - fw / 2 - 4, 4), b(0, fh + 4, w - fw / 2 - 4, fh + 6);
        UiFillRect(x, y, canvas, &a, frame, 255);
        UiFillRect(x, y, canvas, &b, frame, 255);
    } else if (m_sides & SIDE_ABOVE) {
        const UiRect half(0, 0, tw, th - th / 2);
        UiBlitImageRect(skin.tab, x, y, canvas, 2, 2, &half, 255);
        const UiRect a(2, fh / 2 + 4, 4, h), b(fw + 4, fh / 2 + 4, fw + 6, h);
        UiFillRect(x, y, canvas, &a, frame, 255);
        UiFillRect(x, y, canvas, &b, frame, 255);
    } else if (m_sides & SIDE_BELOW) {
        const UiRect half(0, th / 2, tw, th);
        UiBlitImageRect(skin.tab, x, y, canvas, 2, (th - th / 2) / 2 + h - fh - 8, &half, 255);
        const UiRect a(2, 0, 4, h - fh / 2 - 4), b(fw + 4, 0, fw + 6, h - fh / 2 - 4);
        UiFillRect(x, y, canvas, &a, frame, 255);
        UiFillRect(x, y, canvas, &b, frame, 255);
    }

    // 2. A selected tab: its shape and a band in the tab colour that joins it to the page.
    bool drawFace = true;
    if (m_selected) {
        const UiColor tab = m_tabColorIndex == UiTheme::NO_INDEX ? m_tabColor : theme->Color(m_tabColorIndex);
        if (tab != UiTheme::NO_COLOR) {
            KitDrawTinted(skin.mask, tab, x, y, canvas, 4, 4, 255);
            UiRect band;
            // The band fills the space between the two frame lines, which is why it spans 4 to fh
            // + 4 or 4 to fw + 4. It stays empty when no side is set.
            if (m_sides & SIDE_LEFT)
                band = UiRect(fw / 2 + 4, 4, w, fh + 4);
            else if (m_sides & SIDE_RIGHT)
                band = UiRect(0, 4, w - fw / 2 - 6, fh + 4);
            else if (m_sides & SIDE_ABOVE)
                band = UiRect(4, fh / 2 + 4, fw + 4, h);
            else if (m_sides & SIDE_BELOW)
                band = UiRect(4, 0, fw + 4, h - fh / 2 - 4);
            if (!band.IsEmpty())
                UiFillRect(x, y, canvas, &band, tab, 255);
        }
        // Applies to a selected tab even when its tab colour is NO_COLOR.
        drawFace = m_keepFace != 0;
    }

    // 3. The raised face; the selected state alone does not change it.
    if (drawFace) {
        // The prepared picture is looked up by colour index, so an explicit colour, like a null
        // result, takes the layered path of shadow, face and tint.
        const ImageBuffer* prepared = m_color == UiTheme::NO_COLOR
            ? theme->PreparedButton(m_style, m_colorIndex, m_pressed != 0) : nullptr;
        if (prepared) {
            UiBlitImage(*prepared, x, y, canvas, 0, 0, 255);
        } else {
            UiBlitImage(skin.shadow, x, y, canvas, 0, 0, 255);
            UiBlitImage(skin.face, x, y, canvas, 4, 4, 255);
            UiColor tint = m_color != UiTheme::NO_COLOR ? m_color : theme->Color(m_colorIndex);
            if (tint != UiTheme::NO_COLOR) {
                if (m_pressed)
                    tint = AdjustLuminance(tint, 50);
                KitDrawTinted(skin.mask, tint, x, y, canvas, 4, 4, m_pressed ? 160 : 128);
            }
        }
    }

    // 4. Up to two lines of text over the face.
    if (!m_lines[0].empty() && m_buttonFont) {
        int32_t ox = 4, oy = 4;
        if (m_sides & SIDE_RIGHT)
            ox = w - fw - 6;
        else if (m_sides & SIDE_BELOW)
            oy = h - fh - 6;
        UiRect rect(ox, oy, ox + fw, oy + fh);
        // Shortening the rectangle by one step and later shifting it keeps the pair centred: a
        // face 50 high gives 4..40 and 18..54, with centres at 22 and 36 around the face's 29.
        if (!m_lines[1].empty())
            rect.bottom -= LINE_STEP;
        const UiColor text = theme->Color(COLOR_TEXT);
        UiDrawText(x, y, canvas, m_lines[0].c_str(), rect, TEXT_CENTRED_LINE, text, m_buttonFont, 255);
        if (!m_lines[1].empty()) {
            rect.top += LINE_STEP;
            rect.bottom += LINE_STEP;
            UiDrawText(x, y, canvas, m_lines[1].c_str(), rect, TEXT_CENTRED_LINE, text, m_buttonFont, 255);
        }
    }
    return UiBall::Draw(x, y, canvas);
}
