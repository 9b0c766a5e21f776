#pragma once
#include "device/avocet/AvocetSetupPage.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitFramePage.h"
#include "device/avocet/AvocetUnitStatusPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"
#include "units/plover/PloverRoutingPage.h"

#include <cstdint>
#include <memory>

// The "Frame" page of a Plover unit: the routing page (made at the first show) and the "System"
// container with the status page and the "Setup" container. A status or setup tab's warning or
// error colour travels up to the "System" tab and stops there. UI thread only.
class PloverSystemPage : public AvocetUnitFramePage {
public:
    using VersionPage = AvocetVersionPage;
    using SWUpdatePage = AvocetUpdatePage;

    // The setup pages: version (1000) and software update with the log fetch (1002); the network
    // (1001) and labels (1003) pages take their places when they come.
    class SetupPage : public AvocetSetupPage {
    public:
        enum : int32_t { ID_VERSION = 1000, ID_NET = 1001, ID_UPDATE = 1002, ID_LABELS = 1003 };
        SetupPage();
        ~SetupPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        VersionPage& Version() { return m_version; }
        SWUpdatePage& Update() { return m_update; }

    private:
        VersionPage m_version;
        SWUpdatePage m_update;
    };

    // The status page (1000) and the "Setup" container (1003); the I/O (1001) and remote (1002)
    // pages come with their own pages.
    class SystemPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_STATUS = 1000, ID_SETUP = 1003 };
        SystemPage();
        ~SystemPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

        AvocetUnitStatusPage& Status() { return m_status; }
        SetupPage& Setup() { return m_setup; }

    private:
        void ShowSubPage(FlipPageBall* page);

        AvocetUnitStatusPage m_status;
        SetupPage m_setup;
    };

    PloverSystemPage();
    ~PloverSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    SystemPage& GetSystemPage() { return m_system; }
    // Null until the page was first shown; always the Plover's page (MakeRouting's).
    PloverRoutingPage* GetRoutingPage() const
    {
        return static_cast<PloverRoutingPage*>(AvocetUnitFramePage::GetRoutingPage());
    }

protected:
    FlipPageBall& SystemContainer() override { return m_system; }
    std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() override;

private:
    SystemPage m_system;
};
