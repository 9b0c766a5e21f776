#pragma once
#include "comm/sync/FaderAssignment.h"
#include "device/avocet/AvocetLockCovered.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AvocetDevice;
class FaderField;
class ImageView;

// The route field on a fader strip in route mode: a title in the upper half and the route value
// in the lower half. The page sets both texts; UI thread only.
class AvocetRouteField : public UiBall {
public:
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    void SetTexts(const char* title, const std::string& value);
    // Covers the fader field (a child of it, not owned) and redraws; nothing for none.
    void ShowOn(FaderField* field);
    const std::string& Title() const { return m_title; }
    const std::string& Value() const { return m_value; }

private:
    std::string m_title;
    std::string m_value;
};

// One engine's block in the middle column: a panel 218 by 80 at 88 pixels per engine.
class AvocetRouteEngineBlock : public PanelBall {
public:
    static constexpr int32_t WIDTH = 218;
    static constexpr int32_t HEIGHT = 80;
    static constexpr int32_t PITCH = 88;
    static constexpr int32_t TOP = 30;
    static constexpr int32_t CHANNELS = 8;   // name rows: one per engine channel

    bool Create(int32_t engine, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // Nothing when unchanged; otherwise shows or hides the meters the family put in and redraws.
    void ShowChannels(bool on);
    bool IsShowingChannels() const { return m_channelsShown; }
    int32_t GetEngine() const { return m_engine; }

private:
    int32_t m_engine = 0;
    bool m_channelsShown = true;
};

// The input block (index 1) or output block (index 0) of the diagram: a row per channel with its
// number, and while the meters are hidden its label. The families' blocks derive from it.
class AvocetRouteIOBlock : public PanelBall {
public:
    enum : int32_t { OUTPUT_BLOCK = 0, INPUT_BLOCK = 1 };
    static constexpr int32_t FIRST_ROW = 6;
    static constexpr int32_t NUMBER_WIDTH = 24;

    // Index, font and channel count (the device's); place and size come from the family's Create.
    void Setup(int32_t blockIndex, Font* font, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    void ShowChannels(bool on);
    void SetRowPitch(int32_t pitch) { m_rowPitch = pitch; }
    // The label of channel c: the unit's label, or the device's default for an enabled channel.
    std::string ChannelLabel(int32_t channel) const;
    // The text cut with "..." until it fits `width` in `font` (unchanged when it fits).
    static std::string FitLabel(const std::string& text, int32_t width, const Font* font);

private:
    AvocetDevice* m_device = nullptr;   // not owned; the block's ancestor
    int32_t m_blockIndex = INPUT_BLOCK;
    bool m_channelsShown = true;
    Font* m_font = nullptr;   // the theme's
    int32_t m_rowPitch = 0;
    int32_t m_channelCount = 0;
};

// An engine's selection button, beside its block.
class AvocetRouteEngineButton : public ButtonBall {
public:
    bool Create(int32_t id, int32_t engine, UiBall* parent);
    int32_t GetEngine() const { return m_engine; }

private:
    int32_t m_engine = 0;
};

// The routing diagram of the Heron, Plover and Osprey units: inputs on the left, one block per
// engine in the middle, outputs on the right, and the lines from each source to what it feeds.
// In route mode faders 0, 1, 4 and 5 pick an engine input and its source, and an output and its
// source. The family supplies the blocks' geometry, the counts and the route values. UI thread only.
class AvocetRoutingPage : public AvocetLockCovered<FlipPageBall> {
public:
    static constexpr UiColor ROUTE_CURSOR_COLOR = 0xE0;   // the route cursor's red
    enum : int32_t { ID_ROUTE = 1004, ID_LABELS = 1005, ID_OUTPUT = 1006 };
    // The route values, in order: the selected engine input channel, its source, the source of the
    // selected output, the selected output.
    enum RouteValue : int { ROUTE_ENGINE_INPUT = 0, ROUTE_ENGINE_SOURCE = 1, ROUTE_OUTPUT_SOURCE = 2, ROUTE_OUTPUT = 3 };
    // The route fields: A on fader 0, B on fader 1, C on fader 4, D on fader 5.
    enum RouteField : int { FIELD_A = 0, FIELD_B = 1, FIELD_C = 2, FIELD_D = 3 };
    // Whose rules the faders' maxima and the fields' texts follow.
    enum RouteStyle : int { STYLE_HERON = 0, STYLE_PLOVER = 1, STYLE_OSPREY = 2 };
    static constexpr int ROUTE_FADERS[4] = {0, 1, 4, 5};
    static constexpr int32_t WIDE_INPUTS = 9;     // from this many inputs the runs lie 2 pixels apart
    static constexpr int32_t TOP_ROW_Y = 25;      // the row of an input's line to an output

    struct Point {
        int32_t x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };

    AvocetRoutingPage() = default;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    // A press first brings the GPI cover to the unit's lock word as the task holds it now: the
    // cover otherwise follows the word only at the device ball's next distribution, and a press
    // made just after the unit ended its lock would land on a cover already out of date.

    // The four-engine units' layout: input and output blocks IO_BLOCK_WIDTH wide at the page's
    // edges, one ROW_PITCH row per channel, the engine blocks in the middle column.
    static constexpr int32_t IO_BLOCK_LEFT = 10;
    static constexpr int32_t IO_BLOCK_TOP = 30;
    static constexpr int32_t IO_BLOCK_WIDTH = 130;
    static constexpr int32_t ROW_PITCH = 16;
    static constexpr int32_t IO_BLOCK_EXTRA = 20;   // the block's height beyond its rows
    static constexpr int32_t ROUTE_SOURCES_MAX = 32;

    // Unit route numbers to the page's and back, for `channels` inputs: the page numbers inputs
    // 1..N, then the engine outputs; a 16-channel unit numbers inputs 1..8, engine outputs 9..24,
    // inputs 9..16 as 25..32.
    static int32_t MapRouteIndex(int32_t unitRoute, int32_t channels);
    static int32_t UnmapRouteIndex(int32_t pageRoute, int32_t channels);
    // The same for a family's rules: a Plover numbers the outputs of its first engine 9 and 10, of
    // its second 17 and 18, and on 16 channels inputs 9..16 as 25..32.
    static int32_t MapRouteIndex(int32_t unitRoute, int32_t channels, RouteStyle style);
    static int32_t UnmapRouteIndex(int32_t pageRoute, int32_t channels, RouteStyle style);
    int32_t MapRouteIndex(int32_t unitRoute) const { return MapRouteIndex(unitRoute, m_inputs, m_style); }
    int32_t UnmapRouteIndex(int32_t pageRoute) const { return UnmapRouteIndex(pageRoute, m_inputs, m_style); }
    // Whether a unit route names a source with a point to draw a line from: an input or an output
    // of the engines, in the unit's and the page's numbering (never more than 32 sources).
    bool IsDrawnRoute(int32_t unitRoute) const;
    // The height of an input or output block of `channels` rows.
    static constexpr int32_t IoBlockHeight(int32_t channels) { return ROW_PITCH * channels + IO_BLOCK_EXTRA; }

    // The families' geometry; by default the four-engine units' layout above.
    virtual int32_t GetInputRowPitch() { return ROW_PITCH; }
    virtual int32_t GetOutputRowPitch() { return ROW_PITCH; }
    virtual int32_t GetInputBlockTop() { return IO_BLOCK_TOP; }
    virtual int32_t GetInputBlockLeft() { return IO_BLOCK_LEFT; }
    virtual int32_t GetInputBlockRight() { return IO_BLOCK_LEFT + IO_BLOCK_WIDTH; }
    virtual int32_t GetOutputBlockTop() { return IO_BLOCK_TOP; }
    virtual int32_t GetOutputBlockLeft() { return Width() - IO_BLOCK_WIDTH; }
    virtual int32_t GetInputBlockWidth() { return GetInputBlockRight() - GetInputBlockLeft(); }
    virtual int32_t GetEngineBlockTop(int32_t engine)
    {
        return AvocetRouteEngineBlock::TOP + AvocetRouteEngineBlock::PITCH * engine;
    }
    virtual int32_t GetEngineBlockLeft(int32_t engine) { (void)engine; return Width() / 2 - 104; }
    virtual int32_t GetEngineBlockRight(int32_t engine)
    {
        return GetEngineBlockLeft(engine) + AvocetRouteEngineBlock::WIDTH;
    }
    virtual Point GetInputPoint(int32_t n);
    virtual Point GetOutputPoint(int32_t n);
    virtual Point GetEngineInputPoint(int32_t engine, int32_t channel);
    virtual Point GetEngineOutputPoint(int32_t engine, int32_t channel);
    virtual Point GetSourcePoint(int32_t source);
    virtual int32_t GetSourceLineX(int32_t source);
    virtual int32_t GetOutputLineX(int32_t destination);
    // The family draws its lines (which exist is its knowledge) with the two operations below.
    virtual void DrawRoutes(int32_t x, int32_t y, ImageView& canvas) { (void)x; (void)y; (void)canvas; }

    // Route mode: the markers on the selected engine input and output.
    void DrawMarkers(int32_t x, int32_t y, ImageView& canvas);
    // The tint of the two selection markers of route mode.
    virtual UiColor MarkerColor() { return ROUTE_CURSOR_COLOR; }
    // The segments of one route line, each a one-pixel rectangle; empty for a source below 1.
    std::vector<UiRect> EngineInputRoute(int32_t engine, int32_t channel, int32_t source);
    std::vector<UiRect> OutputRoute(int32_t source, int32_t output);
    void DrawEngineInputRoute(int32_t x, int32_t y, ImageView& canvas, bool thick, int32_t engine, int32_t channel,
                              int32_t source);
    void DrawOutputRoute(int32_t x, int32_t y, ImageView& canvas, bool thick, int32_t source, int32_t output);
    // Axis-parallel segments through the vertical run at `run` (and, five segments, along `row` to `run2`).
    static std::vector<UiRect> ThreeSegments(Point from, Point to, int32_t run);
    static std::vector<UiRect> FiveSegments(Point from, Point to, int32_t run, int32_t row, int32_t run2);
    // The centre line, and when thick the edges left/above and right/below.
    void DrawSegments(int32_t x, int32_t y, ImageView& canvas, const std::vector<UiRect>& segments, bool thick) const;

    // Route mode: the six fader overrides and the four route fields on faders 0, 1, 4 and 5.
    void ShowEngineRoute(bool on);
    bool IsRouteMode() const { return m_routeMode; }
    // The maximum and the value of fader 0..5 in route mode (0 and 0 for the idle faders 2 and 3).
    int32_t RouteFaderMaximum(int fader);
    int32_t RouteFaderValue(int fader) const;
    // The text of route field A..D for the current route values.
    std::string RouteFieldText(int field);
    void UpdateRouteFields();
    void UpdateEngineButtons();
    // The families' cover over the page while the unit's GPI controls it (UpdateGpiLock shows it).
    bool CreateGpiCover();
    // True when the cover came or went.
    bool UpdateGpiLock();
    void InvalidateRouteAreas(bool wide);
    void InvalidateSelection();

    // Set by the family.
    void SetCounts(int32_t inputs, int32_t outputs, int32_t engineInputs, int32_t channelsPerEngine);
    void SetRouteStyle(RouteStyle style) { m_style = style; }
    void SetLineColors(UiColor centre, UiColor edge1, UiColor edge2);
    void SetRouteValue(RouteValue which, uint16_t value);
    uint16_t GetRouteValue(RouteValue which) const { return m_route[static_cast<size_t>(which)]; }
    // The first index of the third engine's outputs (engine-output indexes start at inputs + 1).
    void SetThirdEngineFirstIndex(int32_t index) { m_thirdEngineFirst = index; }
    void SetEngineBlocks(AvocetRouteEngineBlock* blocks, int32_t count);

    int32_t GetInputCount() const { return m_inputs; }
    int32_t GetChannelsPerEngine() const { return m_channelsPerEngine; }
    int32_t GetEngineCount() const { return m_engineCount; }
    AvocetDevice* GetDevice() const { return m_device; }
    AvocetRouteField& GetRouteField(int field) { return m_fields[static_cast<size_t>(field)]; }
    StaticBall& GetGpiCover() { return m_cover; }
    StaticBall& GetTitle() { return m_title; }

protected:
    bool FollowLockWord() override { return UpdateGpiLock(); }

private:
    AvocetDevice* m_device = nullptr;   // not owned; the page's ancestor
    StaticBall m_inputLabel;
    StaticBall m_outputLabel;
    StaticBall m_title;
    ButtonBall m_routeButton;
    ButtonBall m_labelsButton;
    ButtonBall m_outputButton;
    std::array<AvocetRouteField, 4> m_fields;   // owned by nobody while route mode is off
    StaticBall m_cover;
    StaticBall m_coverLabel;
    bool m_routeMode = false;
    std::array<uint16_t, 4> m_route{};
    UiColor m_lineColors[3] = {0xFFFFFF, 0x808080, 0x404040};
    RouteStyle m_style = STYLE_HERON;
    int32_t m_inputs = 0;
    int32_t m_outputs = 0;
    int32_t m_engineInputs = 0;
    int32_t m_channelsPerEngine = 1;
    int32_t m_engineCount = 0;
    int32_t m_thirdEngineFirst = 0;
    AvocetRouteEngineBlock* m_blocks = nullptr;   // the family's
    int32_t m_blockCount = 0;
};
