#pragma once
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetRoutingPage.h"
#include "device/params/ParamLink.h"
#include "device/avocet/AvocetUnitRouteEngineBlock.h"
#include "device/avocet/AvocetUnitRouteEngineButton.h"
#include "device/avocet/AvocetUnitRouteIOBlock.h"

#include <array>
#include <cstdint>

// The "Routing" page of the Heron, Plover and Osprey units: its N inputs and outputs (8 or 16, read
// once at Create), an engine block per engine and every route as a line. The family gives its
// engines, their channels, its route rules and the ids it keeps its routes and names at. In route mode the controller's faders 0, 1, 4 and
// 5 pick and set an engine input's and an output's source; the selected routes blink. UI thread only.
class AvocetUnitRoutingPage : public AvocetRoutingPage {
public:
    static constexpr uint8_t ROUTING_TYPE = 2;
    static constexpr uint8_t ROUTING_GROUP = 0;
    static constexpr int32_t ENGINE_ROUTE_FIRST = 142;   // + 8 * engine + input
    static constexpr int32_t OUTPUT_ROUTE_FIRST = 174;   // + output
    static constexpr int32_t CURRENT_SCENE = 2042;
    static constexpr uint32_t BLINK_DELAY_MS = 1500;
    static constexpr uint32_t BLINK_FRAME_MS = 100;
    static constexpr UiColor CURSOR_COLOR = 0xE0;
    static constexpr int32_t ENGINES = 4;   // at most

    // Where a family keeps what the page shows: its engine count, the first route id of the engine
    // inputs (+ 8 * engine + input) and of the outputs (+ output), the scene name's ids, the
    // meter modules of the output and engine lamps and each engine's general block.
    struct Ids {
        int32_t engines;
        int32_t engineRouteFirst;
        int32_t outputRouteFirst;
        int32_t sceneNameFirst, sceneNameLast;
        uint8_t outputLampModule, engineLampModule;
        std::array<int32_t, ENGINES> generalBases;
    };
    // The Heron's and Plover's.
    static constexpr Ids FOUR_ENGINE_IDS = {
        ENGINES, ENGINE_ROUTE_FIRST, OUTPUT_ROUTE_FIRST, 79, 86,
        AvocetUnitRouteIOBlock::OUTPUT_STATUS_MODULE, AvocetUnitRouteEngineBlock::STATUS_MODULE,
        {AvocetParamGroupEngGeneral::BASES[0], AvocetParamGroupEngGeneral::BASES[1],
         AvocetParamGroupEngGeneral::BASES[2], AvocetParamGroupEngGeneral::BASES[3]}};

    // The family's engines: the routes each engine input has (of 8 ids per engine), its blocks'
    // channels, its route rules, where its third engine's outputs would start past the inputs, and
    // its ids.
    struct Layout {
        int32_t routeInputs;
        int32_t routeOutputs;
        AvocetUnitRouteEngineBlock::Channels blocks;
        RouteStyle style;
        int32_t thirdEngineOffset;
        Ids ids;
    };

    explicit AvocetUnitRoutingPage(const Layout& layout) : m_layout(layout) {}

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    void DrawRoutes(int32_t x, int32_t y, ImageView& canvas) override;
    // The Osprey's markers pulse with the edited lines; the other units' keep the cursor's red.
    UiColor MarkerColor() override;

    // Route mode: the selected engine input's and output's sources onto faders 0 and 4, the output
    // onto fader 5; the blink waits BLINK_DELAY_MS from `now`. Also after a change the remote
    // lock refused, so the faders return to the stored routes.
    void UpdateRouteFaders(uint32_t now);
    void UpdateTitle();
    // The luminance step of the blinking route at `now`: 60 until the blink starts, then a
    // triangle between -60 and +60 with a 1200 ms period.
    static int32_t BlinkLuminance(uint32_t now, uint32_t blinkStart);
    // The edited lines' colour at `now`.
    UiColor BlinkColor(uint32_t now) const;

    // The unit route of an engine input or an output, and the page route it makes.
    int32_t StoredEngineRoute(int32_t engine, int32_t input);
    int32_t StoredOutputRoute(int32_t output);
    int32_t EngineSource(int32_t engine, int32_t input) { return MapRouteIndex(StoredEngineRoute(engine, input)); }
    int32_t OutputSource(int32_t output) { return MapRouteIndex(StoredOutputRoute(output)); }
    int32_t GetBuiltChannels() const { return m_channels; }
    bool IsLabelsMode() const { return m_labelsMode; }
    bool IsOutputHighlight() const { return m_outputHighlight; }
    uint32_t GetBlinkStart() const { return m_blinkStart; }
    AvocetUnitRouteIOBlock& GetInputBlock() { return m_inputBlock; }
    AvocetUnitRouteIOBlock& GetOutputBlock() { return m_outputBlock; }
    AvocetUnitRouteEngineBlock& GetEngineBlock(int32_t n) { return m_blocks[static_cast<size_t>(n & 3)]; }
    AvocetUnitRouteEngineButton& GetEngineButton(int32_t n) { return m_buttons[static_cast<size_t>(n & 3)]; }
    const Layout& GetLayout() const { return m_layout; }
    int32_t Engines() const { return m_engines; }

private:
    // Lines of the given unit routes (an input or output below 0: none) in `main` with its shades.
    void DrawWith(int32_t x, int32_t y, ImageView& canvas, UiColor main, bool inputThick, bool outputThick,
                  int32_t engine, int32_t input, int32_t inputRoute, int32_t output, int32_t outputRoute);
    void SetLabelsMode(bool on);
    void ReadSelectedSources(bool& engineChanged, bool& outputChanged);

    const Layout& m_layout;
    int32_t m_engines = 0;   // the family's, at most ENGINES
    int32_t m_channels = 0;
    AvocetUnitRouteIOBlock m_inputBlock;
    AvocetUnitRouteIOBlock m_outputBlock;
    std::array<AvocetUnitRouteEngineBlock, ENGINES> m_blocks;
    std::array<AvocetUnitRouteEngineButton, ENGINES> m_buttons;
    ParamLink m_sceneLink;
    bool m_labelsMode = false;
    bool m_outputHighlight = false;
    uint32_t m_blinkStart = 0;
    uint32_t m_lastRepaint = 0;
    uint32_t m_sceneStamp = 0;
    std::array<uint32_t, ENGINES> m_engineStamps{};
    uint32_t m_routingCount = 0;
    uint32_t m_labelCount = 0;
    std::array<int32_t, ENGINES> m_channelStamps{};
};
