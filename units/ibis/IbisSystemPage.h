#pragma once
#include "device/avocet/AvocetClockStatusPage.h"
#include "device/avocet/AvocetRemotePage.h"
#include "device/avocet/AvocetSetupPage.h"
#include "units/ibis/IbisSetupPage.h"
#include "device/avocet/AvocetStatusLamps.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitFramePage.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"
#include "units/ibis/IbisPageE1to3.h"
#include "units/ibis/IbisRoutingPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class IbisBall;
class ParamField;
class ParamWarnIndicator;

// The "Frame" page of an Ibis unit: the MADI routing page (made at the first show), the engines'
// overview and the "System" container with the status page, the "I/O" container with its "Clock"
// page, the "Setup" container and the remote page (made at the container's first show). Its tab
// carries the unit's error and warning lamps. Nothing here is ever made again. UI thread only.
class IbisSystemPage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_ROUTING = 1000, ID_OVERVIEW = 1001, ID_SYSTEM = 1002 };
    static constexpr AvocetUnitFramePage::TabLampWords LAMPS = {13, 2, 12, 1};
    using Tone = AvocetTabbedPage::Tone;

    // The clock, the unit's running, network, mute (a warning while on), sync and lock states and
    // the temperature; no bypass rule.
    using StatusPage = AvocetClockStatusPage;
    static const AvocetClockStatusPage::Words kStatusWords;

    class IOPage : public AvocetTabbedPage {
    public:
        // The "Clock" page: the MADI lock and input state and the clock set-up, shown only.
        class AESPage : public FlipPageBall {
        public:
            AESPage();
            ~AESPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateInputIndicator();
            void RedrawRateFields();
            static UiColor LockColor(int32_t lock, bool blocked, UiColor idle);
            const StaticBall& Range() const { return m_range; }
            ParamWarnIndicator* LockIndicator() const { return m_lock; }

        private:
            IbisBall* m_device = nullptr;   // not owned
            ParamWarnIndicator* m_lock = nullptr;   // owned by the panel
            std::array<ParamField*, 2> m_rates{};   // "Internal Rate", "Ext.Clk. Accept Rate"
            StaticBall m_range;
            MeterStrip m_inputLamp;
            std::array<ParamLink, 5> m_links;   // lock, MADI, present, available, clock master
        };

        enum : int32_t { ID_CLOCK = 1001 };
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(FlipPageBall* page);
        AESPage& Clock() { return m_clock; }

    private:
        AESPage m_clock;
        int32_t m_channels = 0;
    };

    // The version, network and update pages.
    using SetupPage = IbisSetupPage;

    // GPI (only GPI 1's controls), Cal, GPO and, on an SDI board, SDI; no Master page.
    using RemotePage = AvocetRemotePage;
    static const AvocetRemotePage::Rules kRemoteRules;

    class SystemPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_STATUS = 1000, ID_IO = 1001, ID_REMOTE = 1002, ID_SETUP = 1003 };
        SystemPage();
        ~SystemPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Shows one of the four sub pages; the remote page only once made, a missing page never.
        void ShowSubPage(FlipPageBall* page);

        StatusPage& Status() { return m_status; }
        IOPage& IO() { return m_io; }
        SetupPage& Setup() { return m_setup; }
        RemotePage* Remote() const { return m_remote.get(); }
        bool IsTouched() const { return m_touched; }

    private:
        void SetEmptyFaders(bool on);

        IbisBall* m_device = nullptr;   // not owned
        StatusPage m_status;
        IOPage m_io;
        SetupPage m_setup;
        std::unique_ptr<RemotePage> m_remote;
        bool m_touched = false;   // the sixth fader holds a pressed field's parameter
    };

    IbisSystemPage();
    ~IbisSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Shows the routing page, the overview or "System"; the routing page only once made.
    void ShowSubPage(FlipPageBall* page);

    IbisRoutingPage* GetRoutingPage() const { return m_routing.get(); }
    IbisPageE1to3& Overview() { return m_overview; }
    SystemPage& GetSystemPage() { return m_system; }
    MeterStrip& GetTabLamp(int n) { return m_lamps[static_cast<size_t>(n & 1)]; }

private:
    IbisBall* m_device = nullptr;   // not owned
    std::unique_ptr<IbisRoutingPage> m_routing;
    IbisPageE1to3 m_overview;
    SystemPage m_system;
    std::array<MeterStrip, 2> m_lamps;
};
