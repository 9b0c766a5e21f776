#pragma once
#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetRoutingPage.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/ibis/DeviceRouteIOBlock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class IbisBall;

// One Ibis engine's MADI routing: the header with the engine's channel and that channel's input
// and output, the square of the engine's eight channels placed by its channel layout, and the
// input and output columns. While shown the controller's faders are the page's: fader 0 the
// engine's channel, fader 1 the channel's input, fader 2 its output among the MADI channels no
// other engine channel sends to, faders 3..5 idle. UI thread only.
class DeviceRoutingSubPage : public FlipPageBall {
public:
    static constexpr uint8_t ROUTER_TYPE = 2;
    static constexpr uint8_t ROUTER_GROUP = 0;
    static constexpr int32_t INPUT_FIRST = 210;
    static constexpr int32_t OUTPUT_FIRST = 234;
    static constexpr int32_t CHANNEL_FIRST = 258;
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t ENGINES = 3;
    static constexpr int32_t MADI_CHANNELS = 64;
    static constexpr int32_t GRID_SIZE = 216;
    static constexpr int32_t GRID_TOP = 147;
    static constexpr int32_t LABELS = 10;
    static constexpr int32_t CHANNEL_CONFIG = 65;   // "No of Channels", from the engine's block
    static constexpr int32_t ASSIGNMENT = 66;       // + the channel configuration

    // The text of a fader field that shows the selected channel's output.
    class RouteFaderField : public AvocetRouteField {
    public:
        RouteFaderField();
        ~RouteFaderField() override;
        void Setup(DeviceRoutingSubPage* page, int32_t engine);
        void SetChannel(int32_t channel);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh();

    private:
        DeviceRoutingSubPage* m_page = nullptr;   // not owned
        int32_t m_engine = 0;
        int32_t m_channel = 0;
        ParamLink m_link;
    };

    struct Corner {
        int32_t x, y;
        bool operator==(const Corner&) const = default;
    };

    DeviceRoutingSubPage();
    ~DeviceRoutingSubPage() override;

    bool Create(int32_t engine, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    void SelectChannel(int32_t channel, bool write);
    void SetRouteFaders(bool on, bool withChannelFader);
    void AssignRouteFader(int32_t kind, int32_t id);
    void BuildFreeOutputList();
    void RebuildIOBlocks();
    void PlaceChannelLabels();
    void ColourChannelLabels();
    int32_t GetOutputRoute();

    // The MADI channels the selected channel may send to: 0 (none), then every channel that none of
    // the other engine channels' outputs (`outputs`, all 24) takes; `own` (its own output) stays.
    static std::vector<int32_t> FreeOutputs(std::span<const int32_t> outputs, int32_t own);
    // Where channel label `label` (0..7) sits for a square at (x, y) of side `size`, by the layout
    // that the channel configuration and its Assignment give.
    static Corner LabelPlace(int32_t channels, int32_t assignment, int label, int32_t x, int32_t y, int32_t size);

    int32_t GetEngine() const { return m_engine; }
    int32_t GetSelectedChannel() const { return m_channel; }
    bool IsShown() const { return m_shown; }
    const std::vector<int32_t>& GetFreeOutputs() const { return m_free; }
    DeviceRouteIOBlock* InputBlock() { return m_blocks[0].get(); }
    DeviceRouteIOBlock* OutputBlock() { return m_blocks[1].get(); }
    StaticBall& Label(int k) { return m_labels[static_cast<size_t>(k)]; }
    RouteFaderField& FaderText() { return m_faderField; }
    int32_t RouterValue(int32_t id);
    int32_t EngineValue(int32_t offset);

private:
    Param* RouterParam(int32_t id);
    void ReleaseFaderText();
    // A fader override of this page's, and its release, which leaves a fader alone that another
    // page took since (the System page shown before this page hears it is hidden).
    void HoldFader(int fader, const FaderAssignment& assignment);
    void ReleaseFader(int fader);

    IbisBall* m_device = nullptr;   // not owned
    int32_t m_engine = 0;
    int32_t m_base = 0;
    int32_t m_channel = 0;
    bool m_shown = false;
    int32_t m_placedChannels = -1, m_placedAssignment = -1;
    std::vector<int32_t> m_free;
    PanelBall m_header;
    StaticBall m_title;
    std::array<ParamField, 3> m_fields;   // engine channel, input, output
    PanelBall m_grid;
    std::array<StaticBall, LABELS> m_labels;
    std::array<std::unique_ptr<DeviceRouteIOBlock>, 2> m_blocks;
    RouteFaderField m_faderField;
    ParamLink m_channelLink;
    std::array<ParamLink, 4> m_layoutLinks;   // "No of Channels" and the three Assignments
    std::array<FaderAssignment, DeviceBaseBall::FADER_COUNT> m_held{};
    std::array<bool, DeviceBaseBall::FADER_COUNT> m_holding{};
};
