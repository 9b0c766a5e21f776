#include "units/heron/HeronSystemPage.h"

#include "ui/UiNotify.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronRoutingPage.h"
#include "units/heron/HeronSyncTask.h"

namespace {

constexpr int32_t FRAME_ID_FEATURES = 3;   // the frame identification exists above this

}  // namespace

// The first DSP's version and build, then the second's, as the unit's parameter names pair them;
// the bypass-option field shows in the advanced panels. The update page lists the archives' whole
// file names without regard to case. "System" and its status, I/O, remote and setup pages have the
// small keys as their tabs.
const AvocetSystemContainer::Rules HeronSystemPage::kRules = [] {
    AvocetSystemContainer::Rules rules = {
        {"Heron", 40, 40, {{2006, 2007}, {2008, 2009}}, false}, {.folderChars = 1000,
         .unitArchiveChecks = true,
         .ownMismatchText = false,
         .syslogDoneSymbol = false,
         .caseBlindList = true,
         .listExtensions = true}, FRAME_ID_FEATURES, true,
        avocet_places::FOUR_ENGINE_IO, AvocetRemotePage::FourEngineRules("Heron")};
    rules.tabStyle = SKIN_SMALL;
    return rules;
}();

// ---- the unit page ------------------------------------------------------------------------------

// The Heron draws the selected channel label in the highlight colour, the others in the text colour.
HeronSystemPage::HeronSystemPage() : AvocetSystemFramePage(kRules)
{
    GetSystemPage().Setup().Labels().SetColors(COLOR_ACCENT_TEXT, COLOR_TEXT);
}

HeronSystemPage::~HeronSystemPage() = default;

bool HeronSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                 UiBall* parent)
{
    m_device = dynamic_cast<HeronBall*>(FindDeviceBall(parent));
    return AvocetSystemFramePage::CreatePage(id, tabX, tabY, tabStyle, rect, parent);
}

std::unique_ptr<AvocetUnitRoutingPage> HeronSystemPage::MakeRouting()
{
    return std::make_unique<HeronRoutingPage>();
}

uint32_t HeronSystemPage::ConfigurationWord()
{
    HeronSyncTask* task = m_device ? m_device->GetHeronTask() : nullptr;
    return task ? task->GetConfigChangeCount() : 0;
}

