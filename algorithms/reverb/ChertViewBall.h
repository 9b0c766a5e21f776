#pragma once
#include "algorithms/reverb/ParamGroupChert.h"
#include "comm/sync/JoystickSetup.h"
#include "comm/sync/JoystickState.h"
#include "device/params/ParamLink.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class DeviceBaseBall;

// The Chert reverb's square of eight channels: the channel labels around it (arranged by the
// channel configuration and its Assignment), a marker per decay characteristic placed by its X and
// Y (-16..16, left to right, bottom to top), a ring on the selected pair (the touched parameter on
// fader 6) and, while the controller's joystick is enabled, its cursor and grab switch left of the
// square. A press in the square sends the selected pair's X and Y at once; a drag sends the last
// point on every second tick and when the capture ends. UI thread only.
class ChertViewBall : public PanelBall {
public:
    static constexpr int32_t EDGE = 261;
    static constexpr int32_t TOP = 20;
    static constexpr int32_t LEFT = 25;
    static constexpr int32_t JOYSTICK_LEFT = 85;
    static constexpr int32_t SPAN = 32;   // -16..16
    static constexpr int32_t GRAB_ID = 1000;
    static constexpr int PAIRS = 4;
    static constexpr int LABELS = 8;
    static constexpr UiColor SELECTED_RING = THEME_BRIGHT_GREEN;

    enum Arrangement : uint8_t { SURROUND, ROWS, COLUMNS };

    // A decay characteristic's position parameters; `selector` is the field that selects it.
    struct Pair {
        int32_t selector, x, y, focus;
    };
    static const std::array<Pair, PAIRS> kPairs;

    // What a family's editor of this reverb changes: where its parameters are (kPairs and every id
    // here are the frame's, mapped by `ids`), whether the square has the frame's grab switch, whether
    // the touched parameter selects a pair by its id alone, and whether the Grid page has "Link",
    // which ties the four pairs to one point.
    struct Variant {
        ParamGroupChert::IdMap ids;
        bool grabSwitch = true;
        bool selectByIdOnly = false;
        bool linkButton = false;
        // The value of each configuration's first Assignment: a family whose three Assignment rows
        // are stretches of one list counts them on from the stretch before.
        std::array<int32_t, ParamGroupChert::CHANNEL_CONFIGS> assignmentFirst{};
    };

    ChertViewBall();
    ~ChertViewBall() override;

    // Binds the pairs, focus, channel and Assignment parameters of the editor above `parent`.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);

    // Reads the joystick's setup and state again, moves the square and shows the grab switch.
    void RefreshJoystick();
    void PlaceLabels();
    // Sends the selected pair's X and Y for a point of the view, held to the square; while linked,
    // every pair's X and Y in pair order, selected or not.
    void SetPoint(int32_t x, int32_t y);
    // Sets one pair's X, then Y, through the device ball.
    void SendPair(const Pair& pair, int32_t x, int32_t y);
    // A pair's current X and Y.
    int32_t PairValue(int32_t id) { return Value(id); }
    void SetLinked(bool linked) { m_linked = linked; }
    bool IsLinked() const { return m_linked; }
    const Variant& GetVariant() const { return m_variant; }

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnCaptureLost() override;

    // The maps between values and the square (integer division truncating toward zero). The pixel
    // offset of X from the left edge, of Y from the top edge; a point's offsets (held to the
    // square) as X and Y; the offset of a joystick position -32767..32767 from the left edge.
    static int32_t OffsetOfX(int32_t value);
    static int32_t OffsetOfY(int32_t value);
    static int32_t XOfOffset(int32_t offset);
    static int32_t YOfOffset(int32_t offset);
    static int32_t OffsetOfJoystick(int32_t position);
    static Arrangement ArrangementOf(int32_t channels, int32_t assignment);
    // The top-left corner of channel label `label` (0..7) for a square at (left, top).
    struct Corner {
        int32_t x, y;
        bool operator==(const Corner&) const = default;
    };
    static Corner LabelPlace(Arrangement arrangement, int label, int32_t left, int32_t top);
    // The pair whose selector is `id`, or -1.
    static int PairOf(int32_t id);

    // The pair that the touched parameter on fader 6 selects, or -1.
    int SelectedPair();
    int32_t Left() const { return m_left; }
    ButtonBall& GrabSwitch() { return m_grab; }
    StaticBall& Label(int k) { return m_labels[static_cast<size_t>(k)]; }
    bool IsDragging() const { return m_dragging; }

private:
    int32_t Value(int32_t id);
    void InvalidateAround(int32_t reach);

    ButtonBall m_grab;
    std::array<StaticBall, LABELS> m_labels;
    std::array<ParamLink, 16> m_links;
    JoystickSetup m_setup;
    JoystickState m_state;
    int16_t m_left = LEFT;
    int16_t m_top = TOP;
    int16_t m_size = EDGE;
    bool m_dragging = false;
    int32_t m_pointX = 0, m_pointY = 0;
    int32_t m_repeat = 0;   // a drag sends when it was 0 or below, then sets it to 1
    bool m_linked = false;
    Variant m_variant;
};
