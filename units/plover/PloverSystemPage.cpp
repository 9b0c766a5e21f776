#include "units/plover/PloverSystemPage.h"

#include "device/avocet/AvocetSystemPlaces.h"
#include "units/plover/PloverRoutingPage.h"

namespace {

constexpr int32_t FRAME_ID_FEATURES = 0;   // the frame identification exists above this

}  // namespace

// Each DSP row's version word with its revision; the advanced panels have no bypass-option field.
const AvocetSystemContainer::Rules PloverSystemPage::kRules = {
    {"Plover", 4, 3, {{2006, 2008}, {2007, 2009}}, true}, {200, false, true, true}, FRAME_ID_FEATURES, false,
    avocet_places::FOUR_ENGINE_IO, AvocetRemotePage::FourEngineRules("Plover")};

PloverSystemPage::PloverSystemPage() : AvocetSystemFramePage(kRules) {}

PloverSystemPage::~PloverSystemPage() = default;

std::unique_ptr<AvocetUnitRoutingPage> PloverSystemPage::MakeRouting()
{
    return std::make_unique<PloverRoutingPage>();
}
