/*
 * Builds a page with a tab column beside its sub pages, switches between those sub pages and
 * passes tab colours up. CreateTabbed comes first, since the column takes its height from the
 * page. A leaf page calls SetTone, whose notification lets a container work out its own tab from
 * ToneOf and, for the system tab, SystemTone.
 */
#include "device/avocet/AvocetTabbedPage.h"

#include "device/pages/TabTone.h"

#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

bool AvocetTabbedPage::CreateTabbed(int32_t tabId, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                                    int32_t tabColor, int32_t background, int32_t columnColor, const UiRect& page,
                                    UiBall* parent)
{
    bool ok = AddPage(tabId, tabText, tabX, tabY, tabStyle, tabColor, page, parent);
    if (UiTheme* theme = UiTheme::Current())
        SetBackColor(theme->Color(background));
    // Create stands before "&& ok" so that the column is still created when AddPage has failed;
    // the failure is reported all the same.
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

// ShowTone and ToneOf convert by a plain cast, so these numbers must stay equal.
static_assert(int32_t{AvocetTabbedPage::TONE_AMBER} == int32_t{TabTone::WARNING}
              && int32_t{AvocetTabbedPage::TONE_RED} == int32_t{TabTone::ERROR});

void AvocetTabbedPage::ShowTone(FlipPageBall& page, Tone tone)
{
    TabTone::Show(page, static_cast<TabTone::Tone>(tone));
}

void AvocetTabbedPage::SetTone(FlipPageBall& page, Tone tone)
{
    ShowTone(page, tone);
    page.SendNotify(NOTIFY_TAB_COLOR, 0);
}

AvocetTabbedPage::Tone AvocetTabbedPage::ToneOf(FlipPageBall* page)
{
    return static_cast<Tone>(TabTone::Of(page));
}

AvocetTabbedPage::Tone AvocetTabbedPage::SystemTone(Tone status, Tone io, Tone setup)
{
    if (status == TONE_RED || setup == TONE_RED)
        return TONE_RED;
    return status == TONE_AMBER || io == TONE_AMBER || setup == TONE_AMBER ? TONE_AMBER : TONE_PLAIN;
}
