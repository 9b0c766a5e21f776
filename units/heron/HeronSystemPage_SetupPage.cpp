/*
 * Assembles the setup page from four subpages it owns: version, network, update and labels. The
 * constructor makes them with the unit's rules; CreatePage then adds them to the container and
 * opens the version page.
 */
#include "units/heron/HeronSystemPage.h"

namespace {

// The first DSP's version and build, then the second's, as the unit's parameter names pair them.
const AvocetVersionPage::Words kVersionWords = {"Heron", 40, 40, {{2006, 2007}, {2008, 2009}}, false};
const AvocetUpdatePage::Rules kUpdateRules = {1000, true, false, false};

}  // namespace

HeronSystemPage::SetupPage::SetupPage()
    : m_version(std::make_unique<VersionPage>(kVersionWords)), m_net(std::make_unique<NetPage>()),
      m_update(std::make_unique<AvocetUpdatePage>(kUpdateRules)), m_labels(std::make_unique<LabelsPage>())
{
}

HeronSystemPage::SetupPage::~SetupPage() = default;

bool HeronSystemPage::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateContainer(id, tabX, tabY, rect, parent);
    // The container must exist before a page is added. The call stands left of "&& ok" so that a
    // failure does not keep the later pages from being added.
    ok = AddSubPage(*m_version, ID_VERSION - FIRST_ID) && ok;
    ok = AddSubPage(*m_net, ID_NET - FIRST_ID) && ok;
    ok = AddSubPage(*m_update, ID_UPDATE - FIRST_ID) && ok;
    ok = AddSubPage(*m_labels, ID_LABELS - FIRST_ID) && ok;
    ShowSubPage(m_version.get());
    return ok;
}
