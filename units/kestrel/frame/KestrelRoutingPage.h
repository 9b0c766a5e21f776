#pragma once
#include "ui/ImageBuffer.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/KestrelViewLinks.h"
#include "units/kestrel/frame/DeviceRouteSrcDstBlock.h"
#include "units/kestrel/frame/DeviceRouteSrcDstField.h"

#include <array>
#include <cstdint>
#include <string>

class KestrelBall;
class ImageView;

// The "Routing" tab of the Kestrel's Frame page: the unit's two patch matrices as rows of boxes
// joined by lines. The input side feeds the physical inputs (upper row) to the channels of the
// three sources and the second loudness meter (lower row); the output side sends the channels of
// the three speaker sets and the headphones (upper row) to the physical outputs (lower row).
//
// On each side the routed row's channels hold a route (a flat number of the peer row, 0 none).
// Outside editing a press on a source or speaker-set box selects what the unit monitors. In
// editing ("Edit" per side) the page takes faders 0 and 1 (input side) and 4 and 5 (output side):
// the routed row's fader picks a channel, the peer row's fader its route in edit numbers, which
// skip the inputs without a channel and the outputs the set already uses; the route is written at
// once. With system 1 at 0 the output side only shows ("Show"): its peer fader is not taken and
// nothing is written. The shown state follows the unit through the ball's routing change count
// and its count of refused route writes. UI thread only.
class KestrelRoutingPage : public FlipPageBall {
public:
    enum : int32_t { SIDE_IN = 0, SIDE_OUT = 1 };
    enum : int32_t { ROW_UPPER = 0, ROW_LOWER = 1 };
    static constexpr int32_t SIDES = 2, ROWS = 2;
    enum : int32_t { KIND_MONITORED = 0, KIND_TARGET = 1, KIND_EDITED = 2, KINDS = 3 };
    enum : int32_t {
        ID_EDIT_IN = 1000, ID_EDIT_OUT = 1001, ID_SOURCE_FIRST = 1002, ID_SET_FIRST = 1006,
    };
    static constexpr int32_t BOXES_PER_ROW = 4;
    static constexpr int32_t OUTPUT_NUMBERS = 27;   // 0 (none) and the outputs 1..26
    static constexpr int32_t INPUT_EDIT_MAX = 44;
    static constexpr int32_t ROUTE_SOURCE_FIRST = 247, ROUTE_SET_FIRST = 305;
    static constexpr int32_t MADI_IN_FIRST = 332;
    static constexpr int32_t P_SOURCE = 532, P_TONE = 537, P_SPEAKER_SET = 597;
    static constexpr int32_t P_STUDIO_SETUP = 1, P_RATE_DOMAIN = 192;
    static constexpr uint32_t BLINK_HOLD_MS = 1500;
    static constexpr uint32_t BLINK_STEP_MS = 100;

    struct Cell {
        int32_t box = -1;
        int32_t channel = -1;
        bool operator==(const Cell&) const = default;
    };
    struct CellText {
        std::string name;
        std::string text;
    };

    KestrelRoutingPage();
    ~KestrelRoutingPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The row whose channels hold the routes: the sources below on the input side, the speaker
    // sets above on the output side.
    static constexpr int32_t RoutedRow(int32_t side) { return side == SIDE_IN ? ROW_LOWER : ROW_UPPER; }
    static constexpr int32_t PeerRow(int32_t side) { return 1 - RoutedRow(side); }
    // The fader of a (side, row): 0, 1 on the input side, 4, 5 on the output side.
    static constexpr int FaderOf(int32_t side, int32_t row) { return side == SIDE_IN ? row : 4 + row; }
    // The box table's row of (side, row, box); null when none.
    static const DeviceRouteSrcDstBlock::Layout* BoxLayout(int32_t side, int32_t row, int32_t box);
    // The box and channel of a flat number in a row, without the edit mapping and whether the box
    // is shown; (-1, -1) when the number names no box.
    static Cell DecodeFlat(int32_t side, int32_t row, int32_t number);
    // Edit numbers of the input side skip the inputs 19..24 (TOS without a channel).
    static int32_t InputEditToFlat(int32_t edit) { return edit > 18 ? edit + 6 : edit; }
    static int32_t InputFlatToEdit(int32_t flat) { return flat > 18 ? flat - 6 : flat; }
    // Edit numbers of the output side skip the outputs taken in `free` (false: taken).
    static int32_t OutputEditToFlat(int32_t edit, const std::array<bool, OUTPUT_NUMBERS>& free);
    static int32_t OutputFlatToEdit(int32_t flat, const std::array<bool, OUTPUT_NUMBERS>& free);
    // -30..-90 in a 2.4 s triangle from `start`, -40 before it.
    static int32_t BlinkOffset(uint32_t now, uint32_t start);

    // The box and channel of a flat number (edit number with `edit` while the side edits).
    Cell DecodeChannel(int32_t side, int32_t row, int32_t number, bool edit);
    int32_t EditToFlat(int32_t side, int32_t value);
    int32_t FlatToEdit(int32_t side, int32_t value);
    // The router value of a routed-row channel; 0 for a peer row, no box or a channel beyond it.
    int32_t GetRoute(int32_t side, int32_t row, int32_t box, int32_t channel);
    int32_t GetRouteDisplay(int32_t side, int32_t row, int32_t box, int32_t channel, bool edit);
    void SetRoute(int32_t side, int32_t row, int32_t box, int32_t channel, int32_t value, bool edit);
    CellText GetCellText(int32_t side, int32_t row, int32_t box, int32_t channel);
    // The monitored source (-1 while the test tone runs) or speaker set (3 the headphones).
    int32_t GetActiveBlock(int32_t side);
    void SetActiveBlock(int32_t side, int32_t box);
    void UpdateFreeOutputs();
    // 0.. the value of the (side, row)'s fader in editing: the routed row's channels, the inputs'
    // 44 edit numbers, the free outputs.
    int32_t EditRange(int32_t side, int32_t row);

    void UpdateBlockStates(int32_t side);
    void UpdateAllBlockStates();
    void AssignSelectorFader(int32_t side, int32_t row);
    void AssignAllFaders(bool editing);
    void PushSelectorValues();
    void UpdateEditButton();

    // The unit's state the boxes show.
    bool IsHighRate();
    bool IsMadiAvailable();
    bool HasMadiBox() const { return m_rowCount[SIDE_IN][ROW_UPPER] == BOXES_PER_ROW; }

    bool IsEditing(int32_t side) const { return m_editing[static_cast<size_t>(side & 1)]; }
    bool IsOutputWrite() const { return m_outputWrite; }
    Cell GetSelection(int32_t side, int32_t row) const { return m_selection[Place(side, row)]; }
    int32_t GetBoxCount(int32_t side, int32_t row) const { return m_rowCount[side & 1][row & 1]; }
    DeviceRouteSrcDstBlock* GetBlock(int32_t side, int32_t row, int32_t box);
    DeviceRouteSrcDstField& GetRouteField(int32_t side, int32_t row) { return m_fields[Place(side, row)]; }
    ButtonBall& GetEditButton(int32_t side) { return m_edit[static_cast<size_t>(side & 1)]; }
    const std::array<bool, OUTPUT_NUMBERS>& FreeOutputs() const { return m_free; }
    int32_t FreeOutputCount() const { return m_freeCount; }
    ImageBuffer* HighlightImage(int32_t width, int32_t kind);
    int32_t GetBlinkOffset() const { return m_blinkOffset; }
    // The strip between a side's rows that its lines cross.
    UiRect LineArea(int32_t side) const;

private:
    static size_t Place(int32_t side, int32_t row) { return static_cast<size_t>((side & 1) * ROWS + (row & 1)); }
    int32_t SystemWord(int32_t id);
    int32_t InWord(int32_t id);
    void BindLinks();
    bool BuildRow(int32_t side, int32_t row, int32_t x, int32_t y);
    int32_t AvailableOf(const DeviceRouteSrcDstBlock::Layout& box);
    void RefreshLabels(int32_t side, int32_t row);
    void RefreshAvailability();
    void SetEditing(int32_t side, bool on);
    void PressEdit(int32_t side);
    void PressBox(int32_t side, int32_t box);
    void CommonTail(int32_t side);
    void RefreshFields(int32_t side);
    void InvalidateLines(int32_t side);
    void RestartBlink(uint32_t now);
    void DrawSide(int32_t side, int32_t x, int32_t y, ImageView& canvas);
    void DrawRoute(int32_t x, int32_t y, ImageView& canvas, DeviceRouteSrcDstBlock::Dot upper,
                   DeviceRouteSrcDstBlock::Dot lower, bool shaded, const std::array<UiColor, 4>& colors);
    UiRect MarkerRect(int32_t side) const;

    KestrelBall* m_device = nullptr;   // not owned; the page's ancestor
    std::array<std::array<DeviceRouteSrcDstBlock, BOXES_PER_ROW>, SIDES * ROWS> m_boxes;
    std::array<std::array<int32_t, ROWS>, SIDES> m_rowCount{};
    std::array<ImageBuffer, 9> m_highlights;   // by width class (82, 146, 210) and kind
    std::array<DeviceRouteSrcDstField, SIDES * ROWS> m_fields;   // owned by nobody while not editing
    std::array<bool, SIDES> m_editing{};
    bool m_outputWrite = false;
    bool m_shown = false;
    std::array<Cell, SIDES * ROWS> m_selection{};
    std::array<int32_t, SIDES> m_monitored{-1, -1};
    std::array<bool, OUTPUT_NUMBERS> m_free{};
    int32_t m_freeCount = OUTPUT_NUMBERS;
    uint32_t m_routingCount = 0;
    uint32_t m_restoreCount = 0;
    uint32_t m_blinkStart = 0;
    uint32_t m_lastBlink = 0;
    int32_t m_blinkOffset = -40;
    std::array<UiRect, SIDES> m_markers{};   // where each side's marker was drawn
    StaticBall m_inputLabel;
    StaticBall m_outputLabel;
    std::array<ButtonBall, SIDES> m_edit;
    std::array<StaticBall, 3> m_help;
    StaticBall m_separator;
    KestrelViewLinks m_links;
};
