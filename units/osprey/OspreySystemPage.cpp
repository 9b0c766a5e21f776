#include "units/osprey/OspreySystemPage.h"

#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetUnitBall.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreyRoutingPage.h"
#include "units/osprey/OspreySyncTask.h"

namespace {

namespace P = avocet_places;

constexpr int32_t FRAME_ID_FEATURES = 3;   // the frame identification exists above this

static_assert(OspreySystemPage::P_BYPASS_OPTION_EXISTS == 38 && OspreySystemPage::P_BYPASS == 39 &&
              OspreySystemPage::P_CLOCK_MASTER == 41 && OspreySystemPage::P_LOCK == 2068);

AvocetRemotePage::Rules RemoteRules()
{
    // GPI 3 resets without a switch of its own; the metadata's switch is 34, its words 52..56 and
    // 2079, 2080.
    AvocetRemotePage::Rules rules = AvocetRemotePage::FourEngineRules("Osprey");
    rules.sdi = {52, 53, 54, 55, 56, 2079, 2080};
    rules.sdiEnable = 34;
    rules.resetEnable = -1;
    return rules;
}

}  // namespace

// Versions: the table versions 2 and 2, the first DSP's version with its revision, then the second's.
// Update: the unit's archive rules on the Osprey's thresholds (factory presets from unit software
// 0.1.00, AES archives above 1.0.255), the reader's "Version mismatch", the power-cycle question
// 10 s into reconnecting, and reconnecting without a new discovery. The advanced panels show the
// bypass-option field. Network: address 477, mask 478, gateway 479, the identifier 494..501.
const AvocetSystemContainer::Rules OspreySystemPage::kRules = {
    .version = {.family = "Osprey",
                .control = 2,
                .status = 2,
                .dsp = {{2006, 2008}, {2007, 2009}},
                .secondDspDevelopOnly = false,
                .panelWidthLess = 10},
    .update = {.folderChars = 200,
               .unitArchiveChecks = true,
               .ownMismatchText = false,
               .syslogDoneSymbol = false,
               .rediscovers = false,
               .panelWidthLess = 10,
               .panelHeightLess = 10,
               .archiveRules = {.presetsSince = 0x000100, .aesAbove = 0x0100FF}},
    .frameIdFeatures = FRAME_ID_FEATURES,
    .optionField = true,
    .io = IO,
    .remote = RemoteRules(),
    .net = {.family = nullptr,
            .address = OspreySyncTask::IP_ADDRESS,
            .mask = 478,
            .gateway = 479,
            .nameFirst = 494,
            .nameLast = 501,
            .reboot = AvocetUnitBall::REBOOT,
            .panelWidthLess = 10},
    .labelFirst = OspreyBall::LABEL_FIRST,
    // The containers' tabs keep the plain outline.
    .innerTabColor = COLOR_BACKGROUND,
};

OspreySystemPage::OspreySystemPage() : AvocetSystemFramePage(kRules, LAMPS) {}

OspreySystemPage::~OspreySystemPage() = default;

std::unique_ptr<AvocetUnitRoutingPage> OspreySystemPage::MakeRouting()
{
    return std::make_unique<OspreyRoutingPage>();
}

uint32_t OspreySystemPage::ConfigurationWord()
{
    AvocetUnitBall* device = Device();
    if (!device)
        return 0;
    const bool aes = device->GetParamValue(P::SYSTEM_TYPE, P::SYSTEM_GROUP, P::P_BOARD) == 1;
    return (aes ? 2u : 0u) | (device->HasNewerSoftware() ? 1u : 0u);
}
