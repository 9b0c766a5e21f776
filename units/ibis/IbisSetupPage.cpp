/*
 * Sets up the shared version, network and update pages for the Ibis by handing each a table of
 * parameter ids, layout numbers and behaviour switches, then puts them into one container. The
 * pages' logic is in their own classes; what differs for this unit is in the tables.
 */
#include "units/ibis/IbisSetupPage.h"

namespace {

const AvocetVersionPage::Words kVersionWords = {
    .family = "Ibis",
    .control = 4,
    .status = 3,
    .dsp = {{10006, 10008}, {10007, 10009}},
    .secondDspDevelopOnly = true,
    .statusIds = IbisSetupPage::STATUS_IDS,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .frameWidth = 100,
    .resetNotes = true,
    .resetQuestion = AvocetVersionPage::PRESETS_KEPT_QUESTION,
    .resetDone = AvocetVersionPage::PRESETS_KEPT_DONE,
};

const AvocetNetPage::Rules kNetRules = {
    .family = "Ibis",
    .address = IbisSetupPage::P_ADDRESS,
    .mask = 605,
    .gateway = 606,
    .nameFirst = 621,
    .nameLast = 628,
    .reboot = 10002,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .panelHeightLess = 20,
    .noUnlatches = true,
};

const AvocetUpdatePage::Rules kUpdateRules = {
    .folderChars = 200,
    .unitArchiveChecks = false,
    .ownMismatchText = true,
    .syslogDoneSymbol = true,
    .statusIds = IbisSetupPage::STATUS_IDS,
    .giveUpMs = IbisSetupPage::POWER_CYCLE_MS,
    .rediscovers = false,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .panelHeightLess = 10,
};

}  // namespace

// The tables have static storage and so outlive the pages built from them.
IbisSetupPage::IbisSetupPage() : m_version(kVersionWords), m_net(kNetRules), m_update(kUpdateRules) {}

IbisSetupPage::~IbisSetupPage() = default;

bool IbisSetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateContainer(id, tabX, tabY, rect, parent);
    // The call stands before `ok`, so a page that fails doesn't keep the later ones from being
    // added, yet the failure still reaches the caller.
    ok = AddSubPage(m_version, ID_VERSION - FIRST_ID) && ok;
    ok = AddSubPage(m_net, ID_NET - FIRST_ID) && ok;
    ok = AddSubPage(m_update, ID_UPDATE - FIRST_ID) && ok;
    ShowSubPage(&m_version);
    return ok;
}
