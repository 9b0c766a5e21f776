#pragma once
#include "ui/UiBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

class HelmBall;

// The area of the root page that shows the application's own pages instead of a device ball: the
// title bar now; the tabbed pages join it. Lives as long as the root ball, which owns it.
class HelmDeviceBall : public UiBall {
public:
    explicit HelmDeviceBall(HelmBall& root);

    // Lays the container out under the root ball as child 12, filling it. Once, at start-up.
    bool BuildTabs(HelmBall* root);
    // Hands a system-log line to the debug page's ring; nothing outside the debug modes. Any thread.
    void AddDebugLine(const char* text);

private:
    HelmBall& m_root;
    PanelBall m_titleBar;
    StaticBall m_title;
};
