/*
 * Hands the four sub-pages their rules at construction, then creates the container before filing
 * them in it under their ids less FIRST_ID.
 */
#include "device/avocet/AvocetUnitSetupPage.h"

AvocetUnitSetupPage::AvocetUnitSetupPage(const AvocetVersionPage::Words& version, const AvocetNetPage::Rules& net,
                                         const AvocetUpdatePage::Rules& update, int32_t labelFirst)
    : m_version(version), m_net(net), m_update(update), m_labels(labelFirst)
{
}

AvocetUnitSetupPage::~AvocetUnitSetupPage() = default;

bool AvocetUnitSetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                                     int32_t tabStyle)
{
    bool ok = CreateContainer(id, tabX, tabY, rect, parent, tabStyle);
    // Each call stands before `&& ok`, so one failed page does not keep the later ones from being
    // added.
    ok = AddSubPage(m_version, ID_VERSION - FIRST_ID) && ok;
    ok = AddSubPage(m_net, ID_NET - FIRST_ID) && ok;
    ok = AddSubPage(m_update, ID_UPDATE - FIRST_ID) && ok;
    ok = AddSubPage(m_labels, ID_LABELS - FIRST_ID) && ok;
    ShowSubPage(&m_version);
    return ok;
}
