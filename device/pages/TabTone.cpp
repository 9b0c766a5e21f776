/*
 * Keeps a page's tone in the colour of its tab and reads it back from there, so no separate state
 * has to be kept in step.
 */
#include "device/pages/TabTone.h"

#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"

void TabTone::Show(FlipPageBall& page, Tone tone)
{
    switch (tone) {
    case ERROR:
        page.SetButtonColor(EXPLICIT_COLOR, RED);
        break;
    case WARNING:
        page.SetButtonColor(EXPLICIT_COLOR, AMBER);
        break;
    default:
        page.SetButtonColor(COLOR_FACE, UiTheme::NO_COLOR);
        break;
    }
}

TabTone::Tone TabTone::Of(const FlipPageBall* page)
{
    if (!page)
        return PLAIN;
    const ButtonBall& tab = const_cast<FlipPageBall*>(page)->Tab();
    if (tab.ColorIndex() != EXPLICIT_COLOR)
        return PLAIN;
    // An explicit colour that is neither RED nor AMBER reads as PLAIN.
    if (tab.ExplicitColor() == RED)
        return ERROR;
    return tab.ExplicitColor() == AMBER ? WARNING : PLAIN;
}
