#pragma once
#include "ui/ColorSchemes.h"
#include "ui/UiBall.h"
#include "ui/UiTheme.h"

#include <cstdint>

class SettingsAccess;

// The root ball of the program. It owns the theme record that every widget draws with (made the
// current theme while the root ball lives), chooses and applies colour schemes and writes the
// scheme settings at once. UI thread only.
class HelmBall : public UiBall {
public:
    // Hardware modes: the first-generation controller has its own schemes.
    enum : int32_t { HW_DESKTOP = 0, HW_GEN1 = 1, HW_GEN2 = 2, HW_SIMULATE = 3 };

    // `settings` (not owned, may be null) must outlive the root ball.
    HelmBall(int32_t hardwareMode, SettingsAccess* settings);
    ~HelmBall() override;

    // Reads the scheme number and the six user schemes (a missing or malformed user scheme keeps
    // the default of the hardware mode) and applies the scheme.
    void LoadSettings();

    // Fills the colour table from the selected scheme, refreshes the tinted and prepared images and
    // the root's background, and sends NOTIFY_COLORS_CHANGED down from the root.
    void ApplyColorScheme();
    // Stores the number, writes "ColorSchemeNo" and applies it.
    void SetColorScheme(int32_t number);
    // False, changing nothing, for a number outside 1000..1005 or colours that fail the luminance
    // rule; otherwise stores and writes the scheme and "ColorSchemeNo", then applies it.
    bool SetUserColorScheme(int32_t number, const SchemeBase& colors);

    UiTheme& Theme() { return m_theme; }
    int32_t HardwareMode() const { return m_hardwareMode; }
    bool IsController() const { return m_hardwareMode != HW_DESKTOP; }

    static constexpr const char* SETTINGS_SECTION = "HelmSetup";

private:
    int32_t m_hardwareMode;
    SettingsAccess* m_settings;   // not owned
    UiTheme m_theme;
};
