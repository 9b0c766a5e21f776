#include "shell/HelmDeviceBall.h"

#include "platform/winapi.h"
#include "shell/HelmBall.h"

HelmDeviceBall::HelmDeviceBall(HelmBall& root) : m_root(root) {}

bool HelmDeviceBall::BuildTabs(HelmBall* root)
{
    if (!root || !Create(12, 0, 0, root->Width(), root->Height(), 0, true, root))
        return false;
    SetOwned(false);
    m_titleBar.Create(0, 0, Width(), 60, 1, 0, this);
    m_title.CreateText(140, 4, 110, 50, "Hv Helm", m_root.Theme().GetFont(UiTheme::FONT_BOLD_16),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE, 5, this);
    return true;
}

void HelmDeviceBall::AddDebugLine(const char* text)
{
    if (m_root.IsDebugMode())
        m_root.GetDebugLines().AddLine(text);
}
