#pragma once
#include "ui/ThemeWords.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What the source files of HelmSetupPage and its nested pages share: the tab columns' places and
// style, the panels' border, a number formatter and the tab switch. Only those files include it.
namespace HelmSetupPageParts {

inline constexpr int32_t SUB_TAB_X = 4;
inline constexpr int32_t SUB_TAB_STYLE = SKIN_NORMAL;
inline constexpr uint32_t BOTTOM = PanelBall::BORDER_BOTTOM;
inline constexpr int32_t TAB_Y[] = {8, 64, 120, 176, 232, 288, 344};

inline std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// When `sender` is the tab of one of `pages`: shows it (unless shown), hides the others, true.
inline bool ShowPageOfTab(const UiBall* sender, const std::vector<FlipPageBall*>& pages)
{
    for (FlipPageBall* shown : pages) {
        if (sender != &shown->Tab())
            continue;
        if (!shown->IsVisible()) {
            for (FlipPageBall* page : pages)
                page->SetActive(false);
            shown->SetActive(true);
        }
        return true;
    }
    return false;
}

}  // namespace HelmSetupPageParts
