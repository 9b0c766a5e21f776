#pragma once
#include "device/params/ParamLink.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

class DeviceRoutingSubPage;

// The input or the output column of one Ibis engine on the MADI routing page: eight rows "n:" with
// the MADI channel of the engine's channel ("Off" for none); the selected channel's row is lit and
// a press on a row selects that channel for both columns. UI thread only.
class DeviceRouteIOBlock : public PanelBall {
public:
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t ROW_BUTTON_FIRST = 1000;
    enum Side : int32_t { SIDE_INPUT = 0, SIDE_OUTPUT = 1 };

    DeviceRouteIOBlock();
    ~DeviceRouteIOBlock() override;

    bool Setup(int32_t side, int32_t engine, int32_t channels, DeviceRoutingSubPage* page);
    void SelectRow(int32_t row);
    void UpdateTexts();
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    int32_t GetSelectedRow() const { return m_selected; }
    const std::string& RowText(int32_t row) const;
    // A route's text: "Off" for 0, else the MADI channel.
    static std::string RouteText(int32_t value);

private:
    struct Row {
        PanelBall panel;
        StaticBall number;
        StaticBall value;
        InvisibleButtonBall button;
        ParamLink link;
    };

    int32_t m_side = SIDE_INPUT;
    int32_t m_engine = 0;
    int32_t m_channels = CHANNELS;
    int32_t m_selected = 0;
    DeviceRoutingSubPage* m_page = nullptr;   // not owned
    StaticBall m_title;
    std::array<Row, CHANNELS> m_rows;
    std::array<std::string, CHANNELS> m_texts;
};
