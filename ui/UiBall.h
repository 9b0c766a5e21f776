#pragma once
#include "ui/UiLayout.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Font;
class ImageView;
class Surface;
struct UiBackground;

// A node of the widget tree: a rectangle placed in its parent by a layout word, with children drawn
// in list order and hit-tested in reverse, input routed to the captured or hovered child,
// notifications travelling up or down, invalidation reported up to the host, and the default
// drawing of a background and the children. Parents delete their owned children and only unlink
// the others. UI thread only.
class UiBall {
public:
    static constexpr size_t MAX_CHILDREN = 256;

    UiBall();
    virtual ~UiBall();
    UiBall(const UiBall&) = delete;
    UiBall& operator=(const UiBall&) = delete;

    // The 37 overridable operations, in this order.
    virtual void OnDestroy();          // on an owned child just before its parent deletes it
    virtual void OnCaptureGained();
    virtual void OnCaptureLost();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnShow(bool visible);
    virtual void OnEnable(bool enabled);
    virtual int32_t GetPreferredWidth();
    virtual int32_t GetPreferredHeight();
    virtual void UpdateVisibleRect();
    virtual void Layout();
    // `rect` in own coordinates, null = the whole ball.
    virtual void Invalidate(const UiRect* rect = nullptr, bool updateNow = false, bool force = false);
    virtual bool Notify(UiNotify code, UiBall* sender, intptr_t argument);
    virtual bool Request(int32_t a, int32_t b, int32_t c);
    virtual bool Tick(uint32_t count, uint32_t now);   // true when anything changed
    virtual int32_t HitTest(int32_t x, int32_t y, int32_t& part);
    virtual int32_t ReservedHook();
    virtual void SetFont(Font* font);
    virtual Font* GetFont();
    // Draws the ball area whose top-left is ball point (x, y) into the canvas.
    virtual bool Draw(int32_t x, int32_t y, ImageView& canvas);
    // Mouse operations take the mouse-key flags and a point in own coordinates; true = handled.
    virtual bool OnMouseMove(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnMButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnMButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnMButtonUp(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnRButtonDblClk(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    virtual bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y);
    // Key operations take the key message's parameter, the low four bits of its key data and the key data.
    virtual bool OnChar(uint32_t code, uint32_t repeat, uint32_t keyData);
    virtual bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData);
    virtual bool OnKeyUp(uint32_t key, uint32_t repeat, uint32_t keyData);
    virtual bool OnEvent(uint32_t argument);
    virtual bool OnSetCursor(int32_t x, int32_t y);   // true: hide the pointer
    virtual void SetHostFlag(uint32_t value);

    // Placement. Create fails for an id below 1; it leaves a previous parent and joins the new one.
    bool Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiLayout layout, bool visible,
                UiBall* parent);
    // A ball that fills its parent, following the parent's size.
    bool CreateFullSize(int32_t id, UiBall* parent, bool visible = true);
    // A member ball: absolute, fixed size, visible, not owned by the parent.
    bool CreateMember(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool CreateInRect(int32_t id, const UiRect& rect, UiBall* parent);
    // Leaves the parent; answers null when there was one, the ball itself when there was none.
    UiBall* Detach();
    // On: the parent gives the ball the capture, then it is shown. Off: hidden, and the parent
    // releases the capture when the ball holds it.
    void ShowPopup(bool on);
    // Fails for null, for this ball or one of its ancestors, and for a full list (checked before the
    // child leaves its old parent).
    bool AddChild(UiBall* child);
    void RemoveChild(UiBall* child);
    void BringToFront(UiBall* child);
    void Move(int32_t x, int32_t y);
    void Resize(int32_t width, int32_t height);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    UiRect ComputeRect();

    // Capture and hover.
    void SetCapture(UiBall* child);
    void ReleaseCapture();
    // Releases the parent's capture when this ball holds it; true when it did.
    bool ReleaseOwnCapture();
    // The release of a ball that takes its parent's capture: routed on to the captured or hovered
    // child first, then the capture this ball holds ends, whichever child took the release. True
    // when a child took it; `released`, when given, tells whether this ball's capture ended.
    bool EndCaptureOnRelease(uint32_t flags, int32_t x, int32_t y, bool* released = nullptr);
    void SetHover(UiBall* child);
    void UpdateHover(int32_t x, int32_t y);
    static void ClearHover(UiBall* ball);
    UiBall* HitTestChildren(int32_t x, int32_t y);

    bool SendNotify(UiNotify code, intptr_t argument);
    void PassInvalidate(const UiRect& rect, bool updateNow, bool force);
    UiBall* FindRoot();

    // Coordinates: own <-> parent.
    void ToLocal(int32_t& x, int32_t& y) const;
    void RectToLocal(UiRect& rect) const;
    void PointToParent(int32_t& x, int32_t& y) const;
    void RectToParent(UiRect& rect) const;
    int32_t ScaleX(int32_t v) const;
    int32_t ScaleY(int32_t v) const;

    // Off-screen surface and background.
    bool CreateSurface(bool alpha, bool swap);
    void DestroySurface();
    bool IsSurfaceSwapped() const;
    bool BlitSurface(int32_t x, int32_t y, ImageView& canvas) const;
    bool DrawCached(int32_t x, int32_t y, ImageView& canvas);
    // Redraws the dirty rectangles meeting `clip` (null = everything); `out` gets their union and
    // `parts`, when given, each of them.
    bool RedrawDirty(const UiRect* clip, UiRect& out, std::vector<UiRect>* parts = nullptr);
    void SetBackground(const UiBackground* from);
    void DestroyBackground();

    int32_t GetId() const { return m_id; }
    // For balls whose Create fixes the id; refuses an id below 1, as Create does.
    bool SetId(int32_t id)
    {
        if (id < 1)
            return false;
        m_id = id;
        return true;
    }
    bool IsOwned() const { return m_owned != 0; }
    void SetOwned(bool owned) { m_owned = owned ? 1 : 0; }
    UiBall* GetParent() const { return m_parent; }
    Surface* GetSurface() const { return m_surface.get(); }
    UiBall* GetHovered() const { return m_hovered; }
    UiBall* GetCaptured() const { return m_captured; }
    bool IsVisible() const { return m_visible != 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    UiLayout GetLayout() const { return m_layout; }
    const UiRect& GetRect() const { return m_rect; }
    const UiRect& GetVisibleRect() const { return m_visibleRect; }
    UiRect GetClientRect() const { return UiRect(0, 0, m_rect.Width(), m_rect.Height()); }
    int32_t Width() const { return m_rect.Width(); }
    int32_t Height() const { return m_rect.Height(); }
    size_t GetChildCount() const { return m_children.size(); }
    UiBall* GetChild(size_t n) const { return n < m_children.size() ? m_children[n] : nullptr; }
    UiBackground* GetBackground() const { return m_background.get(); }

private:
    void ReleaseCaptureBelow();
    UiBall* RouteTarget() const { return m_captured ? m_captured : m_hovered; }

    int32_t m_id = 0;
    uint8_t m_owned = 1;
    UiBall* m_parent = nullptr;
    std::unique_ptr<Surface> m_surface;
    UiBall* m_hovered = nullptr;    // one of m_children, or null
    UiBall* m_captured = nullptr;   // one of m_children, or null
    uint8_t m_visible = 1;
    uint8_t m_enabled = 1;
    UiLayout m_layout = 0;
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;   // read through the layout word
    UiRect m_rect;          // parent coordinates
    UiRect m_visibleRect;   // m_rect clipped to the parent's client area
    std::vector<UiBall*> m_children;
    Font* m_font = nullptr;   // not owned; null = the parent's
    std::unique_ptr<UiBackground> m_background;
};
