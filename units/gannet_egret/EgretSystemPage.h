#pragma once
#include "device/meters/MeterSection.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/StaticBall.h"
#include "units/sysex_common/SysExCardServicesPage.h"
#include "units/sysex_common/SysExNetPage.h"
#include "units/sysex_common/SysExPanelPage.h"
#include "units/sysex_common/SysExSystemFrame.h"

#include <array>
#include <cstdint>

class SysExUnitBall;

// The System page of the Egret: I/O with the clock lock, levels with the analog trims, the
// network name and the memory-card services (formatting, and the software image "Egret.wiz" to
// the card) behind the tabs of its left column; at its right the true-peak limiter and the
// true-peak meters before and after it. UI thread only.
class EgretSystemPage : public SysExSystemFrame {
public:
    enum : int32_t { ID_IO = 1000, ID_LEVELS = 1001, ID_NET = 1002, ID_CARD = 1003 };
    static constexpr UiColor LIMITER_COLOR = THEME_GREEN;

    using IOPage = SysExPanelPage;
    using LevelsPage = SysExPanelPage;
    using NetPage = SysExNetPage;
    using CardPage = SysExCardServicesPage;

    EgretSystemPage();
    ~EgretSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                    SysExUnitBall* device);

    IOPage& IO() { return m_io; }
    LevelsPage& Levels() { return m_levels; }
    NetPage& Net() { return m_net; }
    CardPage& Card() { return m_card; }
    MeterSection& GetLimiter() { return m_limiter; }

private:
    IOPage m_io;
    LevelsPage m_levels;
    NetPage m_net;
    CardPage m_card;
    StaticBall m_metersLabel;
    std::array<StaticBall, 4> m_limiterLabels;
    MeterSection m_limiter;
};
