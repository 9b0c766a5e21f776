// The Kestrel's "Setup" container: the shared version, network and update pages given the
// Kestrel's words.
#include "units/kestrel/frame/KestrelSystemPage.h"

#include "ui/UiTheme.h"

// Designated initialisers must stay in the order the struct declares its members, and a member
// left out takes its default. STATUS_IDS is also given to kUpdateRules, so a change to that list
// reaches both pages.
const AvocetVersionPage::Words KestrelSystemPage::SetupPage::kVersionWords = {
    .family = "Kestrel",
    .control = 54,
    .status = 24,
    .dsp = {{10006, 10008}, {10007, 10009}},
    .secondDspDevelopOnly = true,
    .statusIds = STATUS_IDS,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .frameWidth = 100,
    .resetNotes = true,
    .resetQuestion = AvocetVersionPage::PRESETS_KEPT_QUESTION,
    .resetDone = AvocetVersionPage::PRESETS_KEPT_DONE,
};

const AvocetNetPage::Rules KestrelSystemPage::SetupPage::kNetRules = {
    .family = "Kestrel",
    .address = P_ADDRESS,
    .mask = 1734,
    .gateway = 1735,
    .nameFirst = 1750,
    .nameLast = 1757,
    .reboot = 10002,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .panelHeightLess = 20,
    .noUnlatches = true,
};

const AvocetUpdatePage::Rules KestrelSystemPage::SetupPage::kUpdateRules = {
    .folderChars = 200,
    .unitArchiveChecks = false,
    .ownMismatchText = false,
    .syslogDoneSymbol = true,
    .statusIds = STATUS_IDS,
    .giveUpMs = POWER_CYCLE_MS,
    .rediscovers = false,
    .listOwnFont = true,
    .panelX = 7,
    .panelY = 7,
    .panelWidthLess = 7,
    .panelHeightLess = 10,
};

// Each page gets its own static table here, so the three member pages exist before CreatePage adds
// them to the container.
KestrelSystemPage::SetupPage::SetupPage() : m_version(kVersionWords), m_net(kNetRules), m_update(kUpdateRules) {}

KestrelSystemPage::SetupPage::~SetupPage() = default;

bool KestrelSystemPage::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                              UiBall* parent)
{
    bool ok = CreateContainer(id, tabX, tabY, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    // The call stands left of "&& ok" so that it runs even after a failure. If the version page
    // fails, the network and update pages are still added and the result is still false; with the
    // operands swapped they would be skipped. The index is the page's id counted from FIRST_ID.
    ok = AddSubPage(m_version, ID_VERSION - FIRST_ID) && ok;
    ok = AddSubPage(m_net, ID_NET - FIRST_ID) && ok;
    ok = AddSubPage(m_update, ID_UPDATE - FIRST_ID) && ok;
    // Selected once all three pages have been added, and also when one of them failed.
    ShowSubPage(&m_version);
    return ok;
}
