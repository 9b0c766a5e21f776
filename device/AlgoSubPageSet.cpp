/*
 * Builds up to five sub-pages with tabs inside a page and switches between them. Create fills the
 * first m_count entries of a fixed array and activates entry 0; Handle turns a press of one of
 * those tabs into Show, which deactivates the whole set before activating one. The static helpers
 * need no set and work on pages held elsewhere.
 */
#include "device/AlgoSubPageSet.h"

#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"

bool AlgoSubPageSet::Create(std::span<const AlgoPage> pages, const Layout& layout, UiBall* page, AlgoBall* editor)
{
    // Checked before m_count changes, since the loops index the fixed array up to m_count.
    if (pages.size() > MAX_SUB_PAGES) {
        SysLog::Write("ERROR: AlgoSubPageSet::Create(): %zu sub-pages, at most %d", pages.size(), MAX_SUB_PAGES);
        return false;
    }
    m_count = static_cast<int>(pages.size());
    bool ok = page != nullptr;
    for (int k = 0; page && k < m_count; ++k) {
        AlgoTableBall::TablePage& sub = m_pages[static_cast<size_t>(k)];
        // With tabX 10 and tabStep 60, tab 2 sits at x = 130. `&& ok` comes last, so a failed
        // sub-page does not keep the later ones from being built.
        ok = sub.CreatePage(layout.firstId + k, layout.tabX + layout.tabStep * k, layout.tabY + layout.tabStepY * k, layout.rect,
                            pages[static_cast<size_t>(k)], editor, page) && ok;
        sub.Tab().SetTabColor(COLOR_INSET, 0);
    }
    if (m_count > 0)
        m_pages[0].SetActive(true);
    return ok;
}

bool AlgoSubPageSet::Handle(UiNotify code, UiBall* sender)
{
    if (code != NOTIFY_ACTIVATED || !sender)
        return false;
    for (int k = 0; k < m_count; ++k)
        if (sender == &m_pages[static_cast<size_t>(k)].Tab()) {
            Show(k);
            return true;
        }
    return false;
}

void AlgoSubPageSet::Show(int k)
{
    if (k < 0 || k >= m_count || m_pages[static_cast<size_t>(k)].IsVisible())
        return;
    for (int i = 0; i < m_count; ++i)
        m_pages[static_cast<size_t>(i)].SetActive(false);
    m_pages[static_cast<size_t>(k)].SetActive(true);
}

int AlgoSubPageSet::Shown() const
{
    for (int k = 0; k < m_count; ++k)
        if (m_pages[static_cast<size_t>(k)].IsVisible())
            return k;
    return -1;
}

AlgoTableBall::TablePage* AlgoSubPageSet::SubPage(int k)
{
    return k >= 0 && k < m_count ? &m_pages[static_cast<size_t>(k)] : nullptr;
}

bool AlgoSubPageSet::IsTabOf(UiBall* sender, UiBall* parent)
{
    // Direct children of `parent` pass; a tab nested deeper gives false.
    return sender && sender->GetParent() == parent && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender);
}

void AlgoSubPageSet::ShowOnly(std::span<FlipPageBall* const> pages, int k)
{
    if (k < 0 || static_cast<size_t>(k) >= pages.size())
        return;
    for (size_t i = 0; i < pages.size(); ++i)
        if (i != static_cast<size_t>(k))
            pages[i]->SetActive(false);
    pages[static_cast<size_t>(k)]->SetActive(true);
}
