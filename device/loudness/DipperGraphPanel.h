#pragma once
#include "device/loudness/DipperGraph.h"
#include "device/loudness/DipperShortTermMeter.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

class DeviceBaseBall;

// The butterfly page's content of a loudness-control stage: the DipperGraph with "In" and "Out"
// over its wings, the DipperShortTermMeter in its centre column, the loudness scale at both
// edges, the elapsed time, the "(B)" mark of the second profile and, while the stage is
// bypassed, a half-transparent cover. The cover is owned by the panel whether shown or not.
// UI thread only.
class DipperGraphPanel : public PanelBall {
public:
    static constexpr int LABEL_PAIRS = 6;
    static constexpr int32_t GRAPH_X = 35, GRAPH_Y = 35, GRAPH_WIDTH = 291, GRAPH_HEIGHT = 301;
    static constexpr int32_t METER_X = 160, METER_WIDTH = 40;
    static constexpr int32_t COVER_OPACITY = 128;
    static constexpr UiColor LABEL_COLOR = 0x808080;

    // The stage's parameters by offset from the engine's id base, the meters of the time and mark,
    // and those of the graph and the short-term meter.
    struct Record {
        uint8_t type, group;
        int32_t idBase;
        int32_t loudnessUnit, scale, resolution, target, bypass;
        int elapsedMeter = 39, profileBMeter = 40;
        DipperGraph::Meters graph{};
        DipperShortTermMeter::Meters shortTerm{};
    };
    // LU per division of a resolution value (6, 8, 10, 12; another value 6).
    static int32_t DivisionOf(int32_t resolution);
    // The graph's top level in LU: two divisions above the target (stored in half LU).
    static double TopLevel(int32_t division, int32_t target);
    // The text of scale label pair i (0 top .. 5 bottom).
    static std::string ScaleLabel(int i, bool relative, int32_t target, int32_t division);
    // "LU" on the relative scale, else "LKFS" or "LUFS" by the unit.
    static const char* UnitLabel(bool relative, int32_t unit);

    DipperGraphPanel();
    ~DipperGraphPanel() override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, const Record& record,
                UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateScaleLabels();
    void UpdateViewMode();

    DipperGraph& Graph() { return m_graph; }
    DipperShortTermMeter& Meter() { return m_meter; }
    StaticBall& Cover() { return m_cover; }
    bool IsCovered() const { return m_cover.GetParent() == this; }
    StaticBall& OutLabel() { return m_out; }
    StaticBall& UnitText() { return m_unit; }
    StaticBall& ScaleText(int i, bool right) { return m_scale[static_cast<size_t>(i)][right ? 1 : 0]; }
    StaticBall& ElapsedText() { return m_elapsed; }
    StaticBall& ProfileBMark() { return m_profileB; }

private:
    int32_t Value(int32_t offset) const;

    DeviceBaseBall* m_device = nullptr;   // not owned
    uint8_t m_module = 0;
    Record m_record{};
    StaticBall m_in, m_out;
    std::array<ParamLink, 5> m_links;
    DipperGraph m_graph;
    DipperShortTermMeter m_meter;
    std::array<std::array<StaticBall, 2>, LABEL_PAIRS> m_scale;
    StaticBall m_unit, m_shortTerm, m_elapsed, m_profileB;
    StaticBall m_cover;
    StaticBall m_bypassed;
    uint32_t m_lastElapsed = 0;
    uint16_t m_lastProfileB = 0;
};
