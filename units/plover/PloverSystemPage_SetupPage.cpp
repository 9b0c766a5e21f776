/*
 * Builds the Plover's "Setup" tab container, giving its version and update pages their constant
 * rules and opening on the version page.
 */
#include "units/plover/PloverSystemPage.h"

namespace {

// Each DSP row's version word with its revision.
const AvocetVersionPage::Words kVersionWords = {"Plover", 4, 3, {{2006, 2008}, {2007, 2009}}, true};
const AvocetUpdatePage::Rules kUpdateRules = {200, false, true, true};

}  // namespace

PloverSystemPage::SetupPage::SetupPage() : m_version(kVersionWords), m_update(kUpdateRules) {}

PloverSystemPage::SetupPage::~SetupPage() = default;

bool PloverSystemPage::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = CreateContainer(id, tabX, tabY, rect, parent);
    // The call stands left of &&, so the update page is still added after an earlier failure,
    // while the failure stays in ok.
    ok = AddSubPage(m_version, ID_VERSION - FIRST_ID) && ok;
    ok = AddSubPage(m_update, ID_UPDATE - FIRST_ID) && ok;
    ShowSubPage(&m_version);
    return ok;
}
