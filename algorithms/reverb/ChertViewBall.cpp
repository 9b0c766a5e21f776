/*
 * Draws four parameter pairs as markers on a square and turns mouse positions back into parameter
 * values. Every access to a parameter maps a frame id through the variant, so Create must read the
 * variant before it binds the links. Mouse handlers store the latest point, while Tick and the end
 * of the capture send it through SetPoint and SendPair. Parameter changes come back through the
 * links to Notify, which places the labels again and redraws. The joystick can shift the square
 * sideways, so drawing, hit tests and conversions all start from m_left and m_top.
 */
#include "algorithms/reverb/ChertViewBall.h"

#include "algorithms/reverb/AlgoChertBall.h"
#include "algorithms/reverb/ParamGroupChert.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/PositionViewBall.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>

namespace {

using C = ParamGroupChert;

constexpr int32_t GRAB_X = 5, GRAB_Y = 125;
constexpr int32_t GRID_OPACITY = 64, MARKER_OPACITY = 238;
// Subtracted from a marker's position on both axes, so that the value's pixel falls inside the
// image and not at its corner.
constexpr int32_t MARKER_HALF = 3;
constexpr int32_t JOYSTICK_REACH = 10;   // what a joystick refresh redraws around the square
constexpr int32_t PARAM_REACH = 12;      // what a parameter change redraws around it

// The linked parameters: the pairs' X and Y, their focus, No of Channels and its Assignments.
constexpr int32_t kLinked[] = {
    C::DECAY_X, C::DECAY_Y, C::LO_DECAY_X, C::LO_DECAY_Y, C::HI_DECAY_X, C::HI_DECAY_Y, C::HI_CUT_X, C::HI_CUT_Y,
    C::DECAY_FOCUS, C::LO_DECAY_FOCUS, C::HI_DECAY_FOCUS, C::HI_CUT_FOCUS, C::CHANNELS, C::ASSIGNMENT,
    C::ASSIGNMENT + 1, C::ASSIGNMENT + 2,
};

}  // namespace

// The order sets the indexes that PairOf and SelectedPair return, the order in which linked pairs
// are sent, and which marker lies on top where several meet: the later one.
const std::array<ChertViewBall::Pair, ChertViewBall::PAIRS> ChertViewBall::kPairs = {{
    {C::DECAY, C::DECAY_X, C::DECAY_Y, C::DECAY_FOCUS},
    {C::LO_DECAY, C::LO_DECAY_X, C::LO_DECAY_Y, C::LO_DECAY_FOCUS},
    {C::HI_DECAY, C::HI_DECAY_X, C::HI_DECAY_Y, C::HI_DECAY_FOCUS},
    {C::HI_CUT, C::HI_CUT_X, C::HI_CUT_Y, C::HI_CUT_FOCUS},
}};

ChertViewBall::ChertViewBall()
{
    // Create walks kLinked by the size of m_links, so the two must stay equally long.
    static_assert(std::size(kLinked) == std::tuple_size_v<decltype(m_links)>);
    for (ParamLink& link : m_links) {
        link.SetNotify(false);
        link.SetOwner(this);
    }
}

ChertViewBall::~ChertViewBall()
{
    // Each link names this view as its owner, so all are released while the view still exists.
    for (ParamLink& link : m_links)
        link.Unbind();
}

// Stretches -16..16 over pixels 0..260: -16 gives 0, 0 gives 16 * 260 / 32 = 130, and 1 gives 4420
// / 32 = 138.
int32_t ChertViewBall::OffsetOfX(int32_t value)
{
    return (value + SPAN / 2) * (EDGE - 1) / SPAN;
}

int32_t ChertViewBall::OffsetOfY(int32_t value)
{
    // Y grows upward while pixels grow downward, so 16 lands on offset 0 and -16 on 260.
    return EDGE - 1 - OffsetOfX(value);
}

int32_t ChertViewBall::XOfOffset(int32_t offset)
{
    // Clamping first keeps a drag outside the square within -16..16. Each value spans about eight
    // pixels: 130 to 138 give 0, 139 gives 17 - 16 = 1, and only the last pixel, 260, gives 16.
    return std::clamp(offset, 0, EDGE - 1) * SPAN / (EDGE - 1) - SPAN / 2;
}

int32_t ChertViewBall::YOfOffset(int32_t offset)
{
    return XOfOffset(EDGE - 1 - std::clamp(offset, 0, EDGE - 1));
}

int32_t ChertViewBall::OffsetOfJoystick(int32_t position)
{
    return PositionViewBall::OffsetFromJoystick(position);
}

// Any combination not named here gives SURROUND, including every assignment of configuration 1 and
// the -1 that PlaceLabels passes for an unknown configuration.
ChertViewBall::Arrangement ChertViewBall::ArrangementOf(int32_t channels, int32_t assignment)
{
    if (channels == 0 && (assignment == 2 || assignment == 3))
        return ROWS;
    if (channels == 0 && (assignment == 4 || assignment == 5))
        return COLUMNS;
    if (channels == 2 && assignment >= 0 && assignment <= 2)
        return ROWS;
    if (channels == 2 && (assignment >= 3 && assignment <= 5))
        return COLUMNS;
    return SURROUND;
}

ChertViewBall::Corner ChertViewBall::LabelPlace(Arrangement arrangement, int label, int32_t left, int32_t top)
{
    // Offsets from the square's corner; L1 left of it, R1 right, M2/M3 at a half or the thirds.
    constexpr int32_t L1 = -12, R1 = EDGE + 4, ABOVE = -14, BELOW = EDGE + 4;
    constexpr int32_t HALF_X = EDGE / 2 - 2, HALF_Y = EDGE / 2 - 6;
    // For an edge of 261 these are 85 and 172, the thirds 87 and 174 moved back by 2.
    constexpr int32_t THIRD = EDGE / 3 - 2, TWO_THIRDS = 2 * EDGE / 3 - 2;
    // The first index follows the enum: three labels above, two beside and three below for
    // SURROUND, four above and four below for ROWS, four down each side for COLUMNS. For a square
    // at (25, 20), label 0 stands at (13, 6) in each of them.
    static constexpr Corner kPlaces[3][LABELS] = {
        {{L1, ABOVE}, {HALF_X, ABOVE}, {R1, ABOVE}, {L1, HALF_Y}, {R1, HALF_Y}, {L1, BELOW}, {HALF_X, BELOW}, {R1, BELOW}},
        {{L1, ABOVE}, {THIRD, ABOVE}, {TWO_THIRDS, ABOVE}, {R1, ABOVE}, {L1, BELOW}, {THIRD, BELOW}, {TWO_THIRDS, BELOW},
         {R1, BELOW}},
        {{L1, ABOVE}, {R1, ABOVE}, {L1, THIRD}, {R1, THIRD}, {L1, TWO_THIRDS}, {R1, TWO_THIRDS}, {L1, BELOW},
         {R1, BELOW}},
    };
    const Corner& c = kPlaces[arrangement <= COLUMNS ? arrangement : SURROUND][std::clamp(label, 0, LABELS - 1)];
    return Corner{left + c.x, top + c.y};
}

// Compares unmapped frame ids, unlike SelectedPair, which compares ids of the variant.
int ChertViewBall::PairOf(int32_t id)
{
    for (int k = 0; k < PAIRS; ++k) {
        if (kPairs[static_cast<size_t>(k)].selector == id)
            return k;
    }
    return -1;
}

bool ChertViewBall::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_INSET, 0, parent);
    m_left = LEFT;
    m_top = TOP;
    m_size = EDGE;
    m_dragging = false;
    // The create call stands before "&& ok", so one failure is remembered without keeping the
    // remaining widgets from being created.
    ok = m_grab.Create(GRAB_ID, nullptr, GRAB_X, GRAB_Y, SKIN_NORMAL, COLOR_FACE, this) && ok;
    m_grab.SetTexts("Stick", "Grab", nullptr);
    m_grab.SetVisible(false);

    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_12) : nullptr;
    for (int k = 0; k < LABELS; ++k) {
        // A label is a single digit, which suffices for the eight channels.
        const char text[2] = {static_cast<char>('1' + k), '\0'};
        Corner at = LabelPlace(SURROUND, k, m_left, m_top);
        // This gives y 283, where LabelPlace alone would give 285.
        if (k >= 5)
            at.y = m_top + m_size + 2;   // the bottom row sits closer until the first placing
        ok = m_labels[static_cast<size_t>(k)].CreateLabel(at.x, at.y, text, font, COLOR_TEXT, this) && ok;
    }

    AlgoBall* editor = FindAlgoBall(parent);
    // An editor of another class leaves the default variant in place.
    if (auto* chert = dynamic_cast<AlgoChertBall*>(editor))
        m_variant = chert->GetVariant();
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    // The widgets exist by now, but without a group no link is bound and the caller gets false.
    if (!group)
        return false;
    for (size_t k = 0; k < m_links.size(); ++k)
        m_links[k].Bind(group->GetParam(m_variant.ids(kLinked[k])));
    return ok;
}

// Takes a frame id and returns 0 when no editor is found above the view, which the maps put in the
// middle of the square.
int32_t ChertViewBall::Value(int32_t id)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->OwnValue(m_variant.ids(id)) : 0;
}

int ChertViewBall::SelectedPair()
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    FaderAssignment touched;
    if (!editor || !device || !device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, touched))
        return -1;
    const ParamAddress& a = touched.address;
    // An id alone could belong to another preset type or group, so both must match unless the
    // variant selects by id only.
    if (!m_variant.selectByIdOnly && (a.type != editor->m_PresetType || a.group != editor->m_ParamGroup))
        return -1;
    for (int k = 0; k < PAIRS; ++k) {
        if (m_variant.ids(kPairs[static_cast<size_t>(k)].selector) == a.id)
            return k;
    }
    return -1;
}

void ChertViewBall::InvalidateAround(int32_t reach)
{
    const UiRect area(m_left - reach, m_top - reach, m_left + m_size + reach, m_top + m_size + reach);
    Invalidate(&area, false, false);
}

void ChertViewBall::PlaceLabels()
{
    const int32_t channels = Value(C::CHANNELS);
    // The configuration indexes assignmentFirst, so it is checked before use.
    const bool known = channels >= 0 && channels < C::CHANNEL_CONFIGS;
    // The subtraction makes the assignment relative to its own configuration. If configuration 2
    // starts at 12, a value of 15 becomes 3 and gives COLUMNS.
    const int32_t assignment =
        known ? Value(C::ASSIGNMENT + channels) - m_variant.assignmentFirst[static_cast<size_t>(channels)] : -1;
    const Arrangement arrangement = ArrangementOf(channels, assignment);
    for (int k = 0; k < LABELS; ++k) {
        const Corner at = LabelPlace(arrangement, k, m_left, m_top);
        m_labels[static_cast<size_t>(k)].Move(at.x, at.y);
    }
}

void ChertViewBall::RefreshJoystick()
{
    // Without a host the setup and state last read stay in use. The state also holds the change
    // count that Tick compares.
    if (DeviceHost* host = DeviceHost::Get()) {
        host->GetJoystickSetup(0, m_setup);
        host->GetJoystickState(0, m_state);
    }
    const bool enabled = m_setup.enabled != 0;
    const int16_t left = enabled ? JOYSTICK_LEFT : LEFT;
    // The old area is invalidated before m_left changes and the new one after it; otherwise the
    // square would leave its former picture behind.
    if (left != m_left) {
        InvalidateAround(JOYSTICK_REACH);   // where the square was
        m_left = left;
        PlaceLabels();
    }
    InvalidateAround(JOYSTICK_REACH);
    m_grab.SetVisible(enabled && m_variant.grabSwitch);
    PositionViewBall::ShowGrab(m_grab, m_state.grabSwitch != 0);
}

void ChertViewBall::SendPair(const Pair& pair, int32_t x, int32_t y)
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!editor || !device)
        return;
    device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, m_variant.ids(pair.x), x);
    device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, m_variant.ids(pair.y), y);
}

// With the square at (25, 20), the point (155, 20) becomes X 0 and Y 16. If the pairs are not
// linked and none is selected, nothing is sent.
void ChertViewBall::SetPoint(int32_t x, int32_t y)
{
    const int32_t px = XOfOffset(x - m_left), py = YOfOffset(y - m_top);
    if (m_linked) {
        for (const Pair& pair : kPairs)
            SendPair(pair, px, py);
        return;
    }
    const int sel = SelectedPair();
    if (sel >= 0)
        SendPair(kPairs[static_cast<size_t>(sel)], px, py);
}

bool ChertViewBall::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    UiBlitImage(theme->GetImage(UiTheme::IMAGE_202), x, y, canvas, m_left, m_top, GRID_OPACITY);
    const bool joystick = m_setup.enabled != 0;
    // The position is read into a local copy, so drawing leaves m_state alone and Tick can still
    // see a pending change.
    JoystickState fresh = m_state;
    if (joystick) {
        if (DeviceHost* host = DeviceHost::Get())
            host->GetJoystickState(0, fresh);
    }
    const int sel = SelectedPair();
    const ImageBuffer& marker = theme->GetSkin(SKIN_LAMP).face;
    int32_t selX = 0, selY = 0;
    for (int k = 0; k < PAIRS; ++k) {
        const Pair& pair = kPairs[static_cast<size_t>(k)];
        const int32_t focus = Value(pair.focus);
        // A focus that leaves out one axis puts the marker in the middle of that axis, offset 130,
        // whatever value the parameter holds.
        const int32_t px = m_left + OffsetOfX(focus == C::FOCUS_FB_ONLY ? 0 : Value(pair.x));
        const int32_t py = m_top + OffsetOfY(focus == C::FOCUS_LR_ONLY ? 0 : Value(pair.y));
        UiBlitImage(marker, x, y, canvas, px - MARKER_HALF, py - MARKER_HALF, MARKER_OPACITY);
        if (k == sel) {
            selX = px;
            selY = py;
        }
    }
    // Without a selected pair both the ring and the joystick's cursor are left out.
    if (sel < 0)
        return drawn;
    ImageBuffer& ring = theme->GetImage(UiTheme::IMAGE_TINT_GLOW);
    if (joystick) {
        const int32_t jx = m_left + OffsetOfJoystick(fresh.x);
        const int32_t jy = m_top + m_size - 1 - OffsetOfJoystick(fresh.y);
        // The cursor is white while the grab switch is on and black while it is off. It is drawn
        // before the selection ring, which covers it where they meet.
        KitDrawTinted(ring, fresh.grabSwitch ? 0xFFFFFF : 0x000000, x, y, canvas, jx - ring.Width() / 2,
                      jy - ring.Height() / 2, 255);
    }
    KitDrawTinted(ring, SELECTED_RING, x, y, canvas, selX - ring.Width() / 2, selY - ring.Height() / 2, 255);
    return drawn;
}

bool ChertViewBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y) || !GetParent())
        return true;
    // The right and bottom limits are exclusive: with m_left 25, columns 25 to 285 count. A press
    // elsewhere is consumed but starts no drag.
    if (x < m_left || x >= m_left + m_size || y < m_top || y >= m_top + m_size)
        return true;
    GetParent()->SetCapture(this);
    m_dragging = true;
    SetPoint(x, y);
    m_pointX = x;
    m_pointY = y;
    return true;
}

bool ChertViewBall::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnMouseMove(flags, x, y))
        return true;
    // Only the point is stored here; Tick sends it, so a fast mouse does not cause a parameter
    // change for every move.
    if (m_dragging) {
        m_pointX = x;
        m_pointY = y;
    }
    return true;
}

bool ChertViewBall::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    EndCaptureOnRelease(flags, x, y);
    return true;
}

void ChertViewBall::OnCaptureLost()
{
    // Sends the point moved to since the last tick that sent, so the final position is not lost.
    if (m_dragging)
        SetPoint(m_pointX, m_pointY);
    m_dragging = false;
}

bool ChertViewBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // The base still receives this code after the refresh.
        if (argument == 1)
            RefreshJoystick();
        break;
    case NOTIFY_ACTIVATED:
        if (sender == &m_grab)
            PositionViewBall::ToggleGrab(m_grab);
        return true;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            // The view does not look at which link reported: a new configuration or Assignment
            // moves the labels, and any other change merely places them where they were.
            PlaceLabels();
            InvalidateAround(PARAM_REACH);
            return true;
        }
        break;
    default:
        break;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool ChertViewBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    DeviceHost* host = DeviceHost::Get();
    if (host && host->GetJoystickChangeCount() != m_state.changeCount) {
        RefreshJoystick();
        changed = true;
    }
    // From 1, one tick fails the test and leaves 0, and the next passes, sends and sets 1 again.
    // The counter stands still between drags, so a new drag first sends on its first or second
    // tick.
    if (m_dragging && m_repeat-- <= 0) {
        m_repeat = 1;
        SetPoint(m_pointX, m_pointY);
    }
    // The base is called first, so that a joystick change cannot skip its tick.
    return PanelBall::Tick(count, now) || changed;
}
