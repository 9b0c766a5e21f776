/*
 * Builds a unit's tabbed page and keeps its sub pages and tab colour in step with the unit.
 * CreatePage makes the status and setup pages at once; the I/O and remote pages stay null until
 * Notify hears that a page became active, so both pointers can be null anywhere here.
 * ApplyConfiguration replaces those two when the channel count or board they were built for no
 * longer fits. An activated inner tab also arrives in Notify, which shows the page the tab belongs
 * to.
 */
#include "device/avocet/AvocetSystemContainer.h"

#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

namespace {

AvocetNetPage::Rules NetRules(const AvocetSystemContainer::Rules& rules)
{
    // A copy, since the rules are const here; the family comes from the version words, whatever
    // rules.net carries.
    AvocetNetPage::Rules net = rules.net;
    net.family = rules.version.family;
    return net;
}

}  // namespace

AvocetSystemContainer::AvocetSystemContainer(const Rules& rules)
    : m_rules(rules), m_status(std::make_unique<AvocetUnitStatusPage>(rules.frameIdFeatures, rules.io)),
      m_setup(std::make_unique<AvocetUnitSetupPage>(m_rules.version, NetRules(rules), rules.update, rules.labelFirst))
{
}

AvocetSystemContainer::~AvocetSystemContainer()
{
    m_setup.reset();
    m_remote.reset();
    m_io.reset();
}

bool AvocetSystemContainer::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateTabbed(id, "System", tabX, tabY, m_rules.tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    // The call stands before && ok, so this page is still created when an earlier step failed, and
    // the failure is still returned.
    ok = m_status->CreatePage(ID_STATUS, TAB_X, TabY(0), SubPageRect(), this, m_rules.tabStyle) && ok;
    ok = m_setup->CreatePage(ID_SETUP, TAB_X, TabY(3), SubPageRect(), this, m_rules.tabStyle) && ok;
    m_setup->Tab().SetTabColor(m_rules.innerTabColor, UiTheme::NO_COLOR);
    ShowSubPage(m_status.get());
    return ok;
}

AvocetTabbedPage::Tone AvocetSystemContainer::CurrentTone()
{
    return ToneOf(AvocetTabbedPage::ToneOf(m_status.get()), AvocetTabbedPage::ToneOf(m_io.get()),
                  AvocetTabbedPage::ToneOf(m_setup.get()));
}

bool AvocetSystemContainer::MakeIOPage()
{
    // Has to be read before the reset destroys the page that knows it.
    const bool shown = m_io && m_io->IsVisible();
    // The old page goes first, so that the old and the new one never exist at once under the same
    // id.
    m_io.reset();
    m_io = std::make_unique<AvocetIOPage>(m_rules.optionField, m_rules.io);
    const bool ok = m_io->CreatePage(ID_IO, TAB_X, TabY(1), SubPageRect(), this, m_rules.tabStyle);
    m_io->Tab().SetTabColor(m_rules.innerTabColor, UiTheme::NO_COLOR);
    if (shown)
        m_io->SetActive(true);
    ShowTone(*this, CurrentTone());
    return ok;
}

bool AvocetSystemContainer::MakeRemotePage()
{
    const bool shown = m_remote && m_remote->IsVisible();
    m_remote.reset();
    m_remote = std::make_unique<AvocetRemotePage>(m_rules.remote);
    const bool ok = m_remote->CreatePage(ID_REMOTE, TAB_X, TabY(2), SubPageRect(), this, m_rules.tabStyle);
    m_remote->Tab().SetTabColor(m_rules.innerTabColor, UiTheme::NO_COLOR);
    if (shown)
        m_remote->SetActive(true);
    return ok;
}

bool AvocetSystemContainer::RebuildRemotePage(int32_t board)
{
    // Groups as (page made && board differs) ? make : true, so a page not made yet counts as
    // success and stays unmade.
    return m_remote && m_remote->GetBuiltBoard() != board ? MakeRemotePage() : true;
}

bool AvocetSystemContainer::RebuildIOPage()
{
    return m_io ? MakeIOPage() : true;
}

void AvocetSystemContainer::ApplyConfiguration(int32_t channels, int32_t board)
{
    // A board change rebuilds the I/O page as well: its board pages and their rows are the board's.
    if (m_io && (m_io->GetBuiltChannels() != channels || m_io->GetBuiltBoard() != board))
        RebuildIOPage();
    RebuildRemotePage(board);
}

void AvocetSystemContainer::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* pages[] = {m_status.get(), m_io.get(), m_remote.get(), m_setup.get()};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

AvocetTabbedPage::Tone AvocetSystemContainer::ToneOf(Tone status, Tone io, Tone setup)
{
    return SystemTone(status, io, setup);
}

bool AvocetSystemContainer::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Neither of these two steps returns, so the base class still gets the activation at the end.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_io)
        MakeIOPage();
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && !m_remote)
        MakeRemotePage();
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {m_status.get(), m_io.get(), m_remote.get(), m_setup.get()};
        // Pages not made yet are null and are skipped; a sender that is none of these tabs goes on
        // to the base class.
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    if (code == NOTIFY_TAB_COLOR) {
        ShowTone(*this, CurrentTone());
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}
