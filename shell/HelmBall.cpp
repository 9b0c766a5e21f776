#include "shell/HelmBall.h"

#include "shell/SettingsAccess.h"
#include "ui/UiBackground.h"

#include <cstdio>
#include <string>

HelmBall::HelmBall(int32_t hardwareMode, SettingsAccess* settings)
    : m_hardwareMode(hardwareMode), m_settings(settings), m_theme(hardwareMode == HW_GEN1)
{
    m_theme.SetDesktop(hardwareMode == HW_DESKTOP);
    UiTheme::SetCurrent(&m_theme);
}

HelmBall::~HelmBall()
{
    // The children may still draw or read the theme while they are destroyed by the base.
    while (GetChildCount() > 0) {
        UiBall* child = GetChild(0);
        if (child->IsOwned()) {
            child->OnDestroy();
            delete child;
        } else {
            RemoveChild(child);
        }
    }
    if (UiTheme::Current() == &m_theme)
        UiTheme::SetCurrent(nullptr);
}

void HelmBall::LoadSettings()
{
    if (m_settings) {
        // Stored as a 16-bit number.
        const int32_t number = static_cast<int16_t>(m_settings->ReadSettingInt(SETTINGS_SECTION, "ColorSchemeNo", 0));
        for (int n = 0; n < ColorSchemes::USER_COUNT; ++n) {
            char key[32];
            std::snprintf(key, sizeof key, "UserColorScheme%d", n);
            SchemeBase colors = ColorSchemes::DefaultUserScheme(m_theme.IsFirstGeneration());
            ColorSchemes::ParseUserScheme(m_settings->ReadSettingString(SETTINGS_SECTION, key, ""), colors);
            m_theme.StoreUserScheme(ColorSchemes::USER_FIRST + n, colors);
        }
        m_theme.SetColorScheme(number);
    }
    ApplyColorScheme();
}

void HelmBall::ApplyColorScheme()
{
    m_theme.ApplyColorScheme();
    UiBackground background;
    background.cellSize = 1;
    background.color1 = m_theme.Color(0);
    background.image = nullptr;
    background.ownsImage = 0;
    SetBackground(&background);
    Invalidate();
    FindRoot()->Notify(NOTIFY_COLORS_CHANGED, this, 0);
}

void HelmBall::SetColorScheme(int32_t number)
{
    m_theme.SetColorScheme(number);
    if (m_settings)
        m_settings->WriteSettingInt(SETTINGS_SECTION, "ColorSchemeNo", number);
    ApplyColorScheme();
}

bool HelmBall::SetUserColorScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(colors))
        return false;
    m_theme.StoreUserScheme(number, colors);
    if (m_settings) {
        char key[32];
        std::snprintf(key, sizeof key, "UserColorScheme%d", number - ColorSchemes::USER_FIRST);
        m_settings->WriteSettingString(SETTINGS_SECTION, key, ColorSchemes::FormatUserScheme(colors).c_str());
        m_settings->WriteSettingInt(SETTINGS_SECTION, "ColorSchemeNo", number);
        if (IsController())
            m_settings->FlushSettings();
    }
    m_theme.SetColorScheme(number);
    ApplyColorScheme();
    return true;
}
