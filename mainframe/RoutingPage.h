#pragma once
#include "device/meters/MeterStrip.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "mainframe/RouteGeometry.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class CondorBall;
class RoutingPage;

// The routing page's block of the 16 physical inputs or outputs: a level meter per channel (and a
// clip lamp on the outputs), the channel numbers and, in labels mode, the channels' labels.
class RouteIOBlock : public PanelBall {
public:
    bool Create(bool outputs, const UiRect& rect, RoutingPage* page);
    void SetMetersVisible(bool on);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool AreMetersVisible() const { return m_metersVisible; }

private:
    RoutingPage* m_page = nullptr;
    bool m_outputs = false;
    bool m_metersVisible = false;
    std::array<MeterStrip, RouteGeometry::ROWS> m_levels;
    std::array<MeterStrip, RouteGeometry::ROWS> m_clips;
};

// One engine's block: its eight input and eight output meters, its status lamp and its editor's
// channel names. Nothing is made for an engine the frame lacks.
class RouteEngineBlock : public PanelBall {
public:
    bool Create(int32_t engine, const UiRect& rect, RoutingPage* page);
    void SetMetersVisible(bool on);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool Exists() const { return m_exists; }
    bool AreMetersVisible() const { return m_metersVisible; }

private:
    RoutingPage* m_page = nullptr;
    int32_t m_engine = 0;
    bool m_exists = false;
    bool m_metersVisible = false;
    std::array<MeterStrip, RouteGeometry::CHANNELS> m_inputs;
    std::array<MeterStrip, RouteGeometry::CHANNELS> m_outputs;
    MeterStrip m_statusLamp;
};

// An engine's selection button: "E<n>", the engine's preset name and its algorithm's name.
class RouteEngineButton : public ButtonBall {
public:
    bool Create(int32_t engine, int32_t x, int32_t y, RoutingPage* page);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

private:
    RoutingPage* m_page = nullptr;
    int32_t m_engine = 0;
};

// The route-info texts on the controller's fader strips in Route mode: which engine channel is
// chosen (line field) and where it is routed (type field), for the input or the output side.
class RouteLineField : public UiBall {
public:
    bool Create(bool inputSide, RoutingPage* page, UiBall* strip);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

private:
    RoutingPage* m_page = nullptr;
    bool m_inputSide = true;
};

class RouteTypeField : public UiBall {
public:
    bool Create(bool inputSide, RoutingPage* page, UiBall* strip);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

private:
    RoutingPage* m_page = nullptr;
    bool m_inputSide = true;
};

// The frame's routing page: the physical inputs, the engines and the physical outputs with their
// meters and the routing grid drawn as lines; in Route mode the controller's faders choose an
// input and an output channel of the selected engine and change their source and destination.
// While shown it holds the meter poll groups. UI thread only; it reads the mirror through the
// device ball.
class RoutingPage : public FlipPageBall {
public:
    static constexpr int32_t ID_ENGINE_0 = 1000;
    static constexpr int32_t ID_ROUTE = 1004;
    static constexpr int32_t ID_LABELS = 1005;
    static constexpr uint8_t GRID_TYPE = 5;
    static constexpr uint8_t GRID_GROUP = 1;
    static constexpr int32_t DESTINATION_BASE = 32;
    static constexpr uint32_t HIGHLIGHT_MS = 1500;
    static constexpr uint32_t PULSE_MS = 100;
    // Route mode's faders.
    static constexpr int FADER_SOURCE = 0;
    static constexpr int FADER_INPUT = 1;
    static constexpr int FADER_OUTPUT = 4;
    static constexpr int FADER_DESTINATION = 5;
    static constexpr UiColor HIGHLIGHT_COLOR = 224;
    static constexpr UiColor CLOCK_RED = THEME_BRIGHT_RED;
    static constexpr UiColor CLOCK_AMBER = THEME_AMBER;

    RoutingPage() = default;

    bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent,
                CondorBall* device);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void SetRouteMode(bool on);
    void ReadSelectedRoutes(uint32_t now);
    void UpdateRoutingName();
    void UpdateEngineButtons();
    void UpdateClockWarning();
    // The offset of the highlighted lines' colour: +60 until the highlight time, then a triangle
    // between -60 and +60 with a period of 1200 ms.
    static int32_t PulseOffset(uint32_t now, uint32_t highlightTime);

    CondorBall* Device() const { return m_device; }
    bool IsRouteMode() const { return m_routeMode; }
    bool IsLabelsMode() const { return m_labels; }
    bool IsPolling() const { return m_polling; }
    int32_t GetSelectedInput() const { return m_selectedInput; }
    int32_t GetSelectedOutput() const { return m_selectedOutput; }
    int32_t GetCachedSource() const { return m_source; }
    int32_t GetCachedDestination() const { return m_destination; }
    const RouteGeometry::Layout& GetLayout() const { return m_layout; }
    RouteIOBlock& GetInputBlock() { return m_inputBlock; }
    RouteIOBlock& GetOutputBlock() { return m_outputBlock; }
    RouteEngineBlock& GetEngineBlock(int32_t engine) { return m_engineBlocks[static_cast<size_t>(engine)]; }
    RouteEngineButton& GetEngineButton(int32_t engine) { return m_engineButtons[static_cast<size_t>(engine)]; }
    ButtonBall& GetRouteButton() { return m_routeButton; }
    ButtonBall& GetLabelsButton() { return m_labelsButton; }
    ParamWarnIndicator& GetClockWarning() { return m_clockWarning; }
    const StaticBall& GetRoutingName() const { return m_routingName; }
    UiBall& GetRouteInfo(int n);   // 0 input line, 1 input type, 2 output line, 3 output type

private:
    int32_t Grid(int32_t id) const;
    void SetPolling(bool on);
    void SetLabels(bool on);
    void SelectEngine(int32_t engine, uint32_t now);
    void InvalidateLines();
    void InvalidateMarkers();
    void RedrawInfo(bool inputSide);
    void DrawLine(int32_t x, int32_t y, ImageView& canvas, const RouteGeometry::Line& line, UiColor color, bool thick);
    void DrawDot(int32_t x, int32_t y, ImageView& canvas, int32_t cx, int32_t cy, UiColor color);
    int32_t EngineCount() const;

    CondorBall* m_device = nullptr;
    StaticBall m_inputCaption;
    StaticBall m_outputCaption;
    StaticBall m_routingName;
    RouteIOBlock m_inputBlock;
    std::array<RouteEngineBlock, RouteGeometry::ENGINES> m_engineBlocks;
    RouteIOBlock m_outputBlock;
    ParamWarnIndicator m_clockWarning;
    std::array<RouteEngineButton, RouteGeometry::ENGINES> m_engineButtons;
    ButtonBall m_routeButton;
    ButtonBall m_labelsButton;
    RouteLineField m_inputLine;
    RouteTypeField m_inputType;
    RouteLineField m_outputLine;
    RouteTypeField m_outputType;
    RouteGeometry::Layout m_layout;

    bool m_polling = false;
    bool m_labels = false;
    bool m_routeMode = false;
    int32_t m_selectedInput = 0;
    int32_t m_source = 0;
    int32_t m_selectedOutput = 0;
    int32_t m_destination = 0;
    uint32_t m_highlightTime = 0;
    uint32_t m_overlayTime = 0;
    uint32_t m_sceneStamp = 0;
    std::array<uint32_t, RouteGeometry::ENGINES> m_engineStamps{};
    uint32_t m_ioStamp = 0;
    uint32_t m_routingStamp = 0;
    std::array<int32_t, RouteGeometry::ENGINES> m_channelStamps{};
};
