/*
 * Shows a title in place of an engine's editor and offers the faders no parameter.
 */
#include "device/avocet/AvocetAlgoNoneBall.h"

#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"

bool AvocetAlgoNoneBall::Attach(UiBall* parent)
{
    const bool ok = AlgoBall::Attach(parent);
    // Only a flip page has a tab to colour; for another kind of parent, or null, the cast gives
    // null and this is skipped.
    if (FlipPageBall* page = dynamic_cast<FlipPageBall*>(parent))
        page->Tab().SetTabColor(COLOR_BACKGROUND, 0);
    UiTheme* theme = UiTheme::Current();
    // A title given at construction wins over the one derived from the engine index.
    m_title.CreateText(10, 150, GetClientRect().Width() - 20, 270, m_titleText ? m_titleText : TitleFor(m_EngineIndex),
                       theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, TEXT_CENTRED_LINE, COLOR_TEXT, this);
    return ok;
}

bool AvocetAlgoNoneBall::GetFaderParam(int, ParamAddress& address)
{
    // Reset rather than left alone, so that an address the caller passed in does not survive a
    // true result.
    address = ParamAddress{};
    return true;
}

const char* AvocetAlgoNoneBall::TitleFor(int32_t engine)
{
    return engine == 0 || engine == 1 ? "Bypassed Engine" : "Empty Engine";
}
