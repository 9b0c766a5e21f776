/*
 * Keeps a tree of rectangles in which each ball holds its children's positions in its own
 * coordinates. Input enters at the root and descends one level per call, to the captured child or
 * else the hovered one, with the point shifted on the way; the hover and capture pointers
 * therefore form a path from the root downwards. Drawing descends the same way through ever
 * smaller canvas views, while invalidation climbs to the root, which hands it to the host.
 * Callbacks may change the tree, so links are cut before the balls concerned are told.
 */
#include "ui/UiBall.h"

#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/Surface.h"
#include "ui/UiBackground.h"
#include "ui/UiHost.h"

#include <algorithm>

namespace {

// The record's own destructor leaves the image alone, so an owned image has to go first.
void FreeBackground(std::unique_ptr<UiBackground>& background)
{
    if (background && background->ownsImage)
        delete background->image;
    background.reset();
}

}  // namespace

UiBall::UiBall() = default;

UiBall::~UiBall()
{
    // Leaving the parent first clears its list entry, hover and capture, which would otherwise
    // point at a dead ball. Derived parts are already destroyed here, so an OnMouseLeave sent from
    // RemoveChild runs the base version.
    if (m_parent)
        m_parent->RemoveChild(this);
    while (!m_children.empty()) {
        UiBall* child = m_children.front();
        // OnDestroy is sent before the delete because a derived override can no longer be reached
        // from this class's destructor.
        if (child->m_owned) {
            child->OnDestroy();
            delete child;   // its destructor takes it out of m_children
        } else {
            m_children.erase(m_children.begin());
            child->m_parent = nullptr;
        }
    }
    m_hovered = nullptr;
    m_captured = nullptr;
    FreeBackground(m_background);
    m_surface.reset();
}

void UiBall::OnDestroy() {}
void UiBall::OnCaptureGained() {}
void UiBall::OnCaptureLost() {}
void UiBall::OnMouseEnter() {}
void UiBall::OnMouseLeave() {}

// A hidden ball must not keep receiving input. The hover path is cleared from the root down and
// the capture is released from the root, so no ancestor goes on routing towards it. An override
// that still wants this has to call the base version.
void UiBall::OnShow(bool visible)
{
    if (visible || !m_parent)
        return;
    if (m_parent->m_hovered == this)
        ClearHover(FindRoot());
    if (m_parent->m_captured == this)
        FindRoot()->ReleaseCapture();
}

void UiBall::OnEnable(bool enabled)
{
    // The qualified call gives a disabled ball the same loss of hover and capture as a hidden one,
    // without running a derived OnShow for a mere change of the enabled state.
    UiBall::OnShow(enabled);
}

int32_t UiBall::GetPreferredWidth()
{
    return 0;
}

int32_t UiBall::GetPreferredHeight()
{
    return 0;
}

// Clips to the direct parent only; what lies outside a higher ancestor is cut off later by the
// canvas views made in Draw.
void UiBall::UpdateVisibleRect()
{
    if (!m_parent) {
        m_visibleRect = m_rect;
        return;
    }
    m_visibleRect.Intersect(m_rect, m_parent->GetClientRect());
}

void UiBall::Layout()
{
    // The visible rectangle is derived from m_rect, so this order matters.
    m_rect = ComputeRect();
    UpdateVisibleRect();
}

// Marks the ball's own surface in own coordinates, then reports the area upwards in the parent's
// coordinates. For a ball at (20, 30) the rectangle 5, 5, 10, 10 is reported as 25, 35, 30, 40.
// Each ancestor repeats this, so every surface on the way is marked dirty too.
void UiBall::Invalidate(const UiRect* rect, bool updateNow, bool force)
{
    if (!m_visible && !force)
        return;
    if (m_surface) {
        // Without a rectangle the whole ball is dirty, so that a change of the root itself repaints.
        const UiRect whole = GetClientRect();
        m_surface->AddDirtyRect(rect ? rect : &whole);
    }
    // The visible rectangle is already in parent coordinates; only a given rectangle needs the
    // shift.
    UiRect report = m_visibleRect;
    if (rect) {
        report = *rect;
        RectToParent(report);
    }
    // Force is not passed on: it lifts this ball's own visibility check, while a hidden ancestor
    // still ends the report.
    PassInvalidate(report, updateNow, false);
}

// An upward code climbs until an override answers it, and its answer comes back to the sender; at
// the root it is false. A downward code goes to the whole subtree, and the children's answers are
// ignored.
bool UiBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code & NOTIFY_UP) {
        if (m_parent && (m_parent->m_visible || !(code & NOTIFY_VISIBLE_ONLY)))
            return m_parent->Notify(code, sender, argument);
        return false;
    }
    // Re-read by index: a receiver may change the list.
    for (size_t i = 0; i < m_children.size(); ++i) {
        UiBall* child = m_children[i];
        if (child && (child->m_visible || !(code & NOTIFY_VISIBLE_ONLY)))
            child->Notify(code, sender, argument);
    }
    return false;
}

bool UiBall::Request(int32_t a, int32_t b, int32_t c)
{
    return m_parent ? m_parent->Request(a, b, c) : false;
}

bool UiBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // Runs backwards and checks the index again because a child's Tick may remove entries from the
    // list. A hidden or disabled child gets no tick, and neither does anything below it.
    for (size_t i = m_children.size(); i-- > 0;) {
        if (i >= m_children.size())
            continue;
        UiBall* child = m_children[i];
        if (child->m_visible && child->m_enabled && child->Tick(count, now))
            changed = true;
    }
    return changed;
}

// HitTestChildren accepts only 1 as a hit, so an override that answers anything else lets the
// point through to the sibling underneath.
int32_t UiBall::HitTest(int32_t, int32_t, int32_t& part)
{
    part = -1;
    return 1;
}

int32_t UiBall::ReservedHook()
{
    return 0;
}

void UiBall::SetFont(Font* font)
{
    m_font = font;
}

Font* UiBall::GetFont()
{
    if (m_font)
        return m_font;
    return m_parent ? m_parent->GetFont() : nullptr;
}

// The canvas is a window onto the ball with its top-left pixel at ball point (x, y). The
// background goes first and the children follow in list order, so later children cover earlier
// ones.
bool UiBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (canvas.IsEmpty())
        return false;
    const UiRect target(x, y, x + canvas.Width(), y + canvas.Height());
    if (m_background && m_background->enabled)
        UiFillBackground(x, y, canvas, m_background->cellSize, m_background->color1, m_background->color2,
                         m_background->image, m_background->premultiplied != 0);
    for (size_t i = 0; i < m_children.size(); ++i) {
        UiBall* child = m_children[i];
        if (!child->m_visible)
            continue;
        UiRect meet;
        if (!meet.Intersect(child->m_visibleRect, target))
            continue;
        // Ball coordinates become canvas coordinates by taking off (x, y): with x = 10, a child
        // part starting at 25 begins at canvas column 15. Only after this may the same rectangle
        // be turned into the child's coordinates.
        ImageView sub = canvas.SubView(UiRect(meet.left - x, meet.top - y, meet.right - x, meet.bottom - y));
        child->RectToLocal(meet);
        // A child with a surface is copied from it; DrawCached answers false for one without,
        // which is then drawn directly.
        if (!child->DrawCached(meet.left, meet.top, sub))
            child->Draw(meet.left, meet.top, sub);
    }
    return true;
}

bool UiBall::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    // While a child holds the capture it gets each move, even outside its rectangle, and the hover
    // stays as it was.
    if (m_captured) {
        m_captured->ToLocal(x, y);
        return m_captured->OnMouseMove(flags, x, y);
    }
    UpdateHover(x, y);
    if (!m_hovered)
        return false;
    m_hovered->ToLocal(x, y);
    return m_hovered->OnMouseMove(flags, x, y);
}

bool UiBall::OnLButtonDblClk(uint32_t flags, int32_t x, int32_t y)
{
    // Routed as a press is: a child shown under the still pointer since the first click (the
    // hover went with the child it replaced) takes the second.
    UpdateHover(x, y);
    UiBall* target = RouteTarget();
    if (!target)
        return false;
    target->ToLocal(x, y);
    if (target->OnLButtonDblClk(flags, x, y))
        return true;
    // A double click that the target does not handle counts as an ordinary second press, so quick
    // clicking on a button loses none.
    return target->OnLButtonDown(flags, x, y);
}

bool UiBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The hover is brought up to date even during a capture, but RouteTarget still prefers the
    // captured child.
    UpdateHover(x, y);
    UiBall* target = RouteTarget();
    if (!target)
        return false;
    target->ToLocal(x, y);
    return target->OnLButtonDown(flags, x, y);
}

// These messages do not search for a new hover: they go to the child already captured or hovered.
// Call is separate from Name so that one message can be handed on as another.
#define UIBALL_ROUTE_MOUSE(Name, Call)                        \
    bool UiBall::Name(uint32_t flags, int32_t x, int32_t y)   \
    {                                                         \
        UiBall* target = RouteTarget();                       \
        if (!target)                                          \
            return false;                                     \
        target->ToLocal(x, y);                                \
        return target->Call(flags, x, y);                     \
    }

UIBALL_ROUTE_MOUSE(OnLButtonUp, OnLButtonUp)
UIBALL_ROUTE_MOUSE(OnMButtonDblClk, OnMButtonDblClk)
UIBALL_ROUTE_MOUSE(OnMButtonDown, OnMButtonDown)
UIBALL_ROUTE_MOUSE(OnMButtonUp, OnMButtonUp)
UIBALL_ROUTE_MOUSE(OnRButtonDblClk, OnRButtonDblClk)
UIBALL_ROUTE_MOUSE(OnRButtonDown, OnRButtonDown)
// A right release reaches the target as a left release.
UIBALL_ROUTE_MOUSE(OnRButtonUp, OnLButtonUp)
#undef UIBALL_ROUTE_MOUSE

#define UIBALL_ROUTE_KEY(Name)                                           \
    bool UiBall::Name(uint32_t a, uint32_t repeat, uint32_t keyData)     \
    {                                                                    \
        UiBall* target = RouteTarget();                                  \
        return target ? target->Name(a, repeat, keyData) : false;        \
    }

UIBALL_ROUTE_KEY(OnChar)
UIBALL_ROUTE_KEY(OnKeyDown)
UIBALL_ROUTE_KEY(OnKeyUp)
#undef UIBALL_ROUTE_KEY

bool UiBall::OnEvent(uint32_t argument)
{
    UiBall* target = RouteTarget();
    return target ? target->OnEvent(argument) : false;
}

bool UiBall::OnSetCursor(int32_t x, int32_t y)
{
    UiBall* target = RouteTarget();
    if (!target)
        return false;
    target->ToLocal(x, y);
    return target->OnSetCursor(x, y);
}

void UiBall::SetHostFlag(uint32_t value)
{
    if (UiHost* host = UiHost::Current())
        host->SetFlags(value);
}

// Also serves to place an existing ball again: it leaves its present parent even when that is the
// new one, and so ends up last in the list, on top. The placement fields are set before AddChild,
// which computes the rectangle from them.
bool UiBall::Create(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiLayout layout, bool visible,
                    UiBall* parent)
{
    if (id < 1)
        return false;
    // Refuse a full parent before anything changes, so that the ball is never left parentless.
    if (parent && parent != m_parent && parent->m_children.size() >= MAX_CHILDREN)
        return false;
    m_id = id;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_layout = layout;
    m_enabled = 1;
    m_visible = visible ? 1 : 0;
    if (m_parent)
        m_parent->RemoveChild(this);
    if (parent)
        return parent->AddChild(this);
    Layout();
    return true;
}

bool UiBall::CreateFullSize(int32_t id, UiBall* parent, bool visible)
{
    return Create(id, 0, 0, 0, 0, LAYOUT_W_TO_RIGHT | LAYOUT_H_TO_BOTTOM, visible, parent);
}

bool UiBall::CreateMember(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = Create(id, x, y, width, height, 0, true, parent);
    // Create leaves the ownership flag alone. It is cleared even when Create fails, since a ball
    // that is a member of another object must not be deleted by a parent.
    m_owned = 0;
    return ok;
}

bool UiBall::CreateInRect(int32_t id, const UiRect& rect, UiBall* parent)
{
    return CreateMember(id, rect.left, rect.top, rect.Width(), rect.Height(), parent);
}

UiBall* UiBall::Detach()
{
    if (!m_parent)
        return this;
    m_parent->RemoveChild(this);
    return nullptr;
}

void UiBall::ShowPopup(bool on)
{
    if (on) {
        if (m_parent)
            m_parent->SetCapture(this);
        SetVisible(true);
        return;
    }
    SetVisible(false);
    // Hiding normally ends the capture through OnShow; this call covers a ball that was hidden
    // already, for which SetVisible returns at once.
    ReleaseOwnCapture();
}

bool UiBall::ReleaseOwnCapture()
{
    if (!m_parent || m_parent->m_captured != this)
        return false;
    m_parent->ReleaseCapture();
    return true;
}

bool UiBall::EndCaptureOnRelease(uint32_t flags, int32_t x, int32_t y, bool* released)
{
    // The qualified call lets an OnLButtonUp override use this method without calling itself. The
    // release is routed before the capture ends, because ending it clears the m_captured pointer
    // that the routing follows.
    const bool taken = UiBall::OnLButtonUp(flags, x, y);
    const bool ended = ReleaseOwnCapture();
    if (released)
        *released = ended;
    return taken;
}

bool UiBall::AddChild(UiBall* child)
{
    if (!child)
        return false;
    for (UiBall* b = this; b; b = b->m_parent) {
        if (b == child)
            return false;   // would make a cycle
    }
    // Refuse before the child leaves its old parent, so that a refused child is never orphaned.
    // A child of this ball leaves and rejoins at the end, which needs no free entry.
    if (m_children.size() >= MAX_CHILDREN && child->m_parent != this)
        return false;
    if (child->m_parent)
        child->m_parent->RemoveChild(child);
    m_children.push_back(child);
    child->m_parent = this;
    // The layout depends on the parent's size, so it can only be computed once the link is set.
    child->Layout();
    if (m_visible && child->m_visible) {
        UiRect area = child->m_visibleRect;
        Invalidate(&area, false, false);
    }
    return true;
}

void UiBall::RemoveChild(UiBall* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (!child || it == m_children.end())
        return;
    // Both links are cut before any callback runs, so OnMouseLeave and OnCaptureLost find a tree
    // without the child.
    child->m_parent = nullptr;
    m_children.erase(it);
    if (m_hovered == child) {
        m_hovered = nullptr;
        ClearHover(child);
        child->OnMouseLeave();
    }
    if (m_captured == child) {
        m_captured = nullptr;
        // The root releases the path down to this ball. The child's subtree is no longer reachable
        // from there, so the part of the path below the child is released separately.
        FindRoot()->ReleaseCapture();
        child->ReleaseCaptureBelow();
    }
    if (m_visible && child->m_visible) {
        UiRect area = child->m_visibleRect;
        Invalidate(&area, false, false);
    }
}

// The last entry is drawn last and hit-tested first. Only the order changes here; no repaint is
// requested.
void UiBall::BringToFront(UiBall* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (!child || it == m_children.end())
        return;
    m_children.erase(it);
    m_children.push_back(child);
}

void UiBall::Move(int32_t x, int32_t y)
{
    if (x == m_x && y == m_y)
        return;
    // Mode 2 in bits 8 to 11 (width) or 12 to 15 (height) means the preferred size. It is stored
    // as a plain size before the layout word is cleared, because a layout of 0 reads m_width and
    // m_height directly.
    if (((m_layout >> 8) & 0xF) == 2)
        m_width = GetPreferredWidth();
    if (((m_layout >> 12) & 0xF) == 2)
        m_height = GetPreferredHeight();
    m_layout = 0;
    m_x = x;
    m_y = y;
    const UiRect old = m_visibleRect;
    Layout();
    if (m_visible) {
        // Both rectangles are in parent coordinates and go straight to the parent. The ball's own
        // surface is not marked dirty, since its content has only changed place.
        PassInvalidate(old, false, false);
        PassInvalidate(m_visibleRect, true, false);
    }
}

void UiBall::Resize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    const UiRect old = m_visibleRect;
    Layout();
    // The surface follows the new size and keeps its alpha and byte order. Layout has to come
    // first, as Width and Height read the new rectangle.
    if (m_surface)
        m_surface->Create(Width(), Height(), m_surface->Image().HasAlpha(), m_surface->IsSwapped());
    for (UiBall* child : m_children)
        child->Layout();
    if (m_visible) {
        PassInvalidate(old, false, false);
        PassInvalidate(m_visibleRect, false, false);
    }
}

void UiBall::SetVisible(bool visible)
{
    if ((m_visible != 0) == visible)
        return;
    m_visible = visible ? 1 : 0;
    OnShow(visible);
    Invalidate(nullptr, false, true);   // forced: a ball just hidden still reports its area
}

void UiBall::SetEnabled(bool enabled)
{
    if ((m_enabled != 0) == enabled)
        return;
    m_enabled = enabled ? 1 : 0;
    OnEnable(enabled);
    Invalidate(nullptr, false, false);
}

UiRect UiBall::ComputeRect()
{
    // A root sits at the origin with its stored size; its position and layout word are not used.
    if (!m_parent)
        return UiRect(0, 0, m_width, m_height);
    UiLayoutParams params;
    params.layout = m_layout;
    params.x = m_x;
    params.y = m_y;
    params.w = m_width;
    params.h = m_height;
    if (((m_layout >> 8) & 0xF) == 2)
        params.preferredWidth = GetPreferredWidth();
    if (((m_layout >> 12) & 0xF) == 2)
        params.preferredHeight = GetPreferredHeight();
    return ComputeLayoutRect(params, m_parent->Width(), m_parent->Height());
}

// Builds the capture path upwards: when a panel captures its button, the panel's parent captures
// the panel, and so on until a ball already captures the right child or the root is reached. Only
// the root asks the host for the mouse. OnCaptureGained reaches the outer balls first. Null, or
// the ball itself, releases instead.
void UiBall::SetCapture(UiBall* child)
{
    if (child == this)
        child = nullptr;
    if (!child) {
        ReleaseCapture();
        return;
    }
    if (m_captured == child)
        return;
    // The old path is dismantled before the new child is stored, so the two never overlap.
    if (UiBall* old = m_captured) {
        m_captured = nullptr;
        old->ReleaseCaptureBelow();
        old->OnCaptureLost();
    }
    m_captured = child;
    if (m_parent)
        m_parent->SetCapture(this);
    child->OnCaptureGained();
    if (!m_parent) {
        if (UiHost* host = UiHost::Current())
            host->CaptureMouse(this, true);
    }
}

// The innermost ball hears of the loss first. Each pointer is cleared before its callback, so a
// release made from within OnCaptureLost finds nothing left to do.
void UiBall::ReleaseCaptureBelow()
{
    if (UiBall* child = m_captured) {
        m_captured = nullptr;
        child->ReleaseCaptureBelow();
        child->OnCaptureLost();
    }
}

void UiBall::ReleaseCapture()
{
    ReleaseCaptureBelow();
    if (m_parent) {
        // Climbs for as long as the parent holds a capture, even one given to another child, so
        // that the root finally frees the mouse. If the parent holds none, the climb stops here.
        if (m_parent->m_captured)
            m_parent->ReleaseCapture();
        return;
    }
    if (UiHost* host = UiHost::Current())
        host->CaptureMouse(this, false);
}

// Works like SetCapture for the hover path: the old child and everything hovered below it get
// OnMouseLeave, the ancestors are pointed at this ball, and then the new child gets OnMouseEnter.
void UiBall::SetHover(UiBall* child)
{
    if (child == this)
        child = nullptr;
    if (m_hovered == child)
        return;
    if (UiBall* old = m_hovered) {
        // Clearing the pointer first also limits ClearHover, which climbs through parents that
        // still have a hovered child and would otherwise go on to the ancestors.
        m_hovered = nullptr;
        ClearHover(old);
        old->OnMouseLeave();
    }
    m_hovered = child;
    if (m_parent)
        m_parent->SetHover(this);
    if (child)
        child->OnMouseEnter();
}

void UiBall::UpdateHover(int32_t x, int32_t y)
{
    UiBall* hit = HitTestChildren(x, y);
    // A disabled child counts as no hit, yet it still shields the siblings beneath it, because the
    // search has already stopped at it.
    if (hit && !hit->m_enabled)
        hit = nullptr;
    if (hit) {
        SetHover(hit);
        return;
    }
    if (UiBall* old = m_hovered) {
        m_hovered = nullptr;
        ClearHover(old);
        old->OnMouseLeave();
    }
}

// Clears the path below the ball, deepest first, then climbs and clears the hover of each ancestor
// until one has none. Called on the root it clears the whole path; called on a ball whose parent's
// pointer is already null it stays within that ball's subtree.
void UiBall::ClearHover(UiBall* ball)
{
    while (ball && ball->m_hovered) {
        UiBall* child = ball->m_hovered;
        ball->m_hovered = nullptr;
        ClearHover(child);
        child->OnMouseLeave();
        ball = ball->m_parent;
    }
}

UiBall* UiBall::HitTestChildren(int32_t x, int32_t y)
{
    if (!m_visible || !m_enabled)
        return nullptr;
    // Runs from the end of the list, so that the child drawn on top wins where children overlap.
    // Testing the visible rectangle leaves out parts that the parent clips off.
    for (size_t i = m_children.size(); i-- > 0;) {
        UiBall* child = m_children[i];
        if (!child->m_visible || !child->m_visibleRect.Contains(x, y))
            continue;
        int32_t cx = x, cy = y, part = -1;
        child->ToLocal(cx, cy);
        if (child->HitTest(cx, cy, part) == 1)
            return child;
    }
    return nullptr;
}

bool UiBall::SendNotify(UiNotify code, intptr_t argument)
{
    return Notify(code, this, argument);
}

// Takes a rectangle in the parent's coordinates. At the root, whose rectangle starts at (0, 0),
// these are also its own coordinates.
void UiBall::PassInvalidate(const UiRect& rect, bool updateNow, bool force)
{
    if (m_parent) {
        UiRect r = rect;
        m_parent->Invalidate(&r, updateNow, force);
        return;
    }
    if (UiHost* host = UiHost::Current())
        host->Invalidate(this, &rect, updateNow);
}

UiBall* UiBall::FindRoot()
{
    UiBall* ball = this;
    while (ball->m_parent)
        ball = ball->m_parent;
    return ball;
}

void UiBall::ToLocal(int32_t& x, int32_t& y) const
{
    x -= m_rect.left;
    y -= m_rect.top;
}

void UiBall::RectToLocal(UiRect& rect) const
{
    rect.Offset(-m_rect.left, -m_rect.top);
}

void UiBall::PointToParent(int32_t& x, int32_t& y) const
{
    x += m_rect.left;
    y += m_rect.top;
}

void UiBall::RectToParent(UiRect& rect) const
{
    rect.Offset(m_rect.left, m_rect.top);
}

// Takes ten-thousandths of the parent's width: 2500 in a parent 800 wide gives 200. The product is
// formed in 64 bits so that it cannot overflow, the result is truncated, and without a parent it
// is 0.
int32_t UiBall::ScaleX(int32_t v) const
{
    const int64_t width = m_parent ? m_parent->Width() : 0;
    return static_cast<int32_t>(v * width / 10000);
}

int32_t UiBall::ScaleY(int32_t v) const
{
    const int64_t height = m_parent ? m_parent->Height() : 0;
    return static_cast<int32_t>(v * height / 10000);
}

bool UiBall::CreateSurface(bool alpha, bool swap)
{
    if (!m_surface)
        m_surface = std::make_unique<Surface>();
    const bool ok = m_surface->Create(Width(), Height(), alpha, swap);
    // Marks the whole new surface dirty, so that its content is drawn when it is first used.
    Invalidate();
    return ok;
}

void UiBall::DestroySurface()
{
    m_surface.reset();
}

bool UiBall::IsSurfaceSwapped() const
{
    return m_surface && m_surface->IsSwapped();
}

bool UiBall::BlitSurface(int32_t x, int32_t y, ImageView& canvas) const
{
    return m_surface && m_surface->CopyTo(x, y, canvas);
}

// Brings the surface up to date within the requested area only, then copies it to the canvas.
// Dirty parts outside that area stay marked until they are needed. False means there was nothing
// to copy from, or no canvas to copy to.
bool UiBall::DrawCached(int32_t x, int32_t y, ImageView& canvas)
{
    if (!m_surface || canvas.IsEmpty())
        return false;
    UiRect clip;
    if (clip.Intersect(UiRect(x, y, x + canvas.Width(), y + canvas.Height()),
                       UiRect(0, 0, m_surface->Width(), m_surface->Height()))) {
        UiRect dirty;
        while (m_surface->TakeDirty(clip, dirty)) {
            ImageView view = m_surface->View(dirty);
            // The view covers just the dirty rectangle, whose top-left becomes the origin for
            // Draw. The mark is taken off only once the area has been drawn.
            Draw(dirty.left, dirty.top, view);
            m_surface->RemoveDirtyRect(&dirty);
        }
    }
    m_surface->Draw(x, y, canvas, 255);
    return true;
}

// Does the same refresh as DrawCached without copying to a canvas, and reports what was redrawn.
// Without a surface, or with a clip outside it, the result is false and `out` is empty.
bool UiBall::RedrawDirty(const UiRect* clip, UiRect& out, std::vector<UiRect>* parts)
{
    out = UiRect();
    if (!m_surface)
        return false;
    const UiRect whole(0, 0, m_surface->Width(), m_surface->Height());
    UiRect area;
    if (!area.Intersect(clip ? *clip : whole, whole))
        return false;
    bool any = false;
    UiRect dirty;
    while (m_surface->TakeDirty(area, dirty)) {
        ImageView view = m_surface->View(dirty);
        Draw(dirty.left, dirty.top, view);
        m_surface->RemoveDirtyRect(&dirty);
        if (parts)
            parts->push_back(dirty);
        // The first rectangle is assigned, not united, so that the empty starting value plays no
        // part in the result.
        if (!any)
            out = dirty;
        else
            out.Union(dirty);
        any = true;
    }
    return any && !out.IsEmpty();
}

void UiBall::SetBackground(const UiBackground* from)
{
    FreeBackground(m_background);
    // Null gives the default record, a checkerboard with cells of 16. When ownsImage is set, as it
    // is by default, the image now belongs to this ball and the caller must not delete it.
    m_background = std::make_unique<UiBackground>(from ? *from : UiBackground{});
    Invalidate();
}

void UiBall::DestroyBackground()
{
    FreeBackground(m_background);
    Invalidate();
}
