#pragma once
#include "shell/HelmAutoPage.h"
#include "shell/HelmDebugPage.h"
#include "shell/HelmPageHost.h"
#include "shell/HelmSelectPage.h"
#include "shell/HelmSetupPage.h"
#include "ui/ThemeWords.h"
#include "ui/UiBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <memory>

class HelmBall;

// The area of the root page that shows the application's own pages instead of a device ball: a
// title bar with the product title and the tabs Select, Auto, Setup and, in the modes "DEVELOP"
// and "DEBUGSERVER", Debug. Lives as long as the root ball, which owns it. UI thread, except
// AddDebugLine.
class HelmDeviceBall : public UiBall {
public:
    enum : int32_t { ID_SELECT = 1000, ID_AUTO = 1001, ID_SETUP = 1002, ID_DEBUG = 1003 };
    static constexpr int32_t TITLE_HEIGHT = 60;
    static constexpr int32_t TAB_STYLE = SKIN_TAB;

    // `host` links the pages to the root's slots and automation; without one the container links
    // them itself. Both must outlive the container.
    explicit HelmDeviceBall(HelmBall& root, HelmPageHost* host = nullptr);
    ~HelmDeviceBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Lays the container out under the root ball as child 12, filling it. Once, at start-up.
    bool BuildTabs(HelmBall* root);
    // Makes one of the pages the active one (nothing when it is shown already).
    void ShowPage(FlipPageBall& page);
    // Hands a system-log line to the debug page; nothing outside the debug modes. Any thread.
    void AddDebugLine(const char* text);

    HelmSelectPage& SelectPage() { return m_select; }
    HelmAutoPage& AutoPage() { return m_auto; }
    HelmSetupPage& SetupPage() { return m_setup; }
    HelmDebugPage& DebugPage() { return m_debug; }
    bool IsDebugLaidOut() const { return m_debugLaidOut; }

private:
    HelmBall& m_root;
    std::unique_ptr<HelmPageHost> m_ownHost;   // when none was given
    HelmPageHost& m_host;
    PanelBall m_titleBar;
    StaticBall m_title;
    HelmSelectPage m_select;
    HelmAutoPage m_auto;
    HelmSetupPage m_setup;
    HelmDebugPage m_debug;
    bool m_debugLaidOut = false;
};
