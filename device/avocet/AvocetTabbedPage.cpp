#include "device/avocet/AvocetTabbedPage.h"

#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

bool AvocetTabbedPage::CreateTabbed(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                    int32_t background, int32_t columnColor, const UiRect& page, UiBall* parent)
{
    bool ok = AddPage(tabId, tabText, tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent);
    if (UiTheme* theme = UiTheme::Current())
        SetBackColor(theme->Color(background));
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), columnColor, PanelBall::BORDER_BOTTOM, this) && ok;
    return ok;
}

UiRect AvocetTabbedPage::SubPageRect() const
{
    return UiRect(COLUMN_WIDTH + 2, 0, Width(), Height());
}

void AvocetTabbedPage::ShowSubPage(FlipPageBall* page, std::span<FlipPageBall* const> pages)
{
    if (!page || page->IsVisible())
        return;
    for (FlipPageBall* p : pages)
        if (p && p != page)
            p->SetActive(false);
    page->SetActive(true);
}

void AvocetTabbedPage::ShowTone(FlipPageBall& page, Tone tone)
{
    switch (tone) {
    case TONE_RED:
        page.SetButtonColor(EXPLICIT_COLOR, RED_TAB);
        break;
    case TONE_AMBER:
        page.SetButtonColor(EXPLICIT_COLOR, AMBER_TAB);
        break;
    default:
        page.SetButtonColor(COLOR_FACE, UiTheme::NO_COLOR);
        break;
    }
}

void AvocetTabbedPage::SetTone(FlipPageBall& page, Tone tone)
{
    ShowTone(page, tone);
    page.SendNotify(NOTIFY_TAB_COLOR, 0);
}

AvocetTabbedPage::Tone AvocetTabbedPage::ToneOf(FlipPageBall* page)
{
    if (!page)
        return TONE_PLAIN;
    const ButtonBall& tab = page->Tab();
    if (tab.ColorIndex() != EXPLICIT_COLOR)
        return TONE_PLAIN;
    if (tab.ExplicitColor() == RED_TAB)
        return TONE_RED;
    return tab.ExplicitColor() == AMBER_TAB ? TONE_AMBER : TONE_PLAIN;
}
