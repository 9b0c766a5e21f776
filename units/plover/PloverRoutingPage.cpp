#include "units/plover/PloverRoutingPage.h"

namespace {

// Four inputs and two outputs per processing engine, two inputs on a meter engine; the engine
// outputs end before a third engine's would begin.
const AvocetUnitRoutingPage::Layout kLayout = {4, 2, {4, 2, 2}, AvocetRoutingPage::STYLE_PLOVER, 5,
                                                AvocetUnitRoutingPage::FOUR_ENGINE_IDS};

}  // namespace

PloverRoutingPage::PloverRoutingPage() : AvocetUnitRoutingPage(kLayout) {}
