#include "units/heron/HeronRoutingPage.h"

namespace {

// Eight routes and meters per processing engine, six meters on a meter engine.
const AvocetUnitRoutingPage::Layout kLayout = {8, 8, {8, 8, 6}, AvocetRoutingPage::STYLE_HERON, 17,
                                                AvocetUnitRoutingPage::FOUR_ENGINE_IDS};

}  // namespace

HeronRoutingPage::HeronRoutingPage() : AvocetUnitRoutingPage(kLayout) {}
