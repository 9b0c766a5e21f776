/*
 * Builds one engine's page and picks the editor for the algorithm it runs. The base class page is
 * created first, and a page that has a log page then also gets a meter in its tab. The editor
 * choice sits in the static MakeEditor, which needs both a matching type and a matching engine;
 * the member override only supplies the page's own device and engine.
 */
#include "units/heron/HeronEnginePage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "units/heron/DeviceAlgoHematiteBall.h"
#include "units/heron/DeviceAlgoHessoniteBall.h"
#include "units/heron/HeronAlgoGaugeBall.h"

namespace {

// Exclusive upper bound: types 1 to 3 can get an editor or a name, while 0 and 4 upwards get the
// empty one.
constexpr int32_t ALGORITHM_TYPES = 4;
const AvocetUnitEnginePage::Layout kLayout = {372, HeronEnginePage::HESSONITE, {425, 563}, 3, true};

}  // namespace

HeronEnginePage::HeronEnginePage() : AvocetUnitEnginePage(kLayout) {}

HeronEnginePage::~HeronEnginePage() = default;

bool HeronEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                             const UiRect& page, UiBall* parent, int32_t first)
{
    // The base page must exist before GetLogPage is asked. CreateTabMeter stands left of the && so
    // it runs even when the base page reported a failure, and either failure makes the result
    // false.
    bool ok = AvocetUnitEnginePage::Create(device, engine, tabText, tabX, tabY, page, parent, first);
    // The log page exists exactly on a meter engine on a PC, where the lamp goes too.
    if (GetLogPage())
        ok = CreateTabMeter(static_cast<uint8_t>(FIRST_GAUGE_METER_KIND + engine - AvocetGaugeLogPage::FIRST_METER_ENGINE),
                            GAUGE_TAB_METER, GAUGE_TAB_LAMP)
             && ok;
    return ok;
}

std::unique_ptr<AlgoBall> HeronEnginePage::MakeEditor(DeviceBaseBall* device, int32_t engine, int32_t type)
{
    // Tested first because the last return calls GetAlgorithmName through the device.
    if (type <= 0 || type >= ALGORITHM_TYPES || !device)
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == HEMATITE && (engine == 0 || engine == 1))
        return std::make_unique<DeviceAlgoHematiteBall>(engine);
    if (type == HESSONITE && (engine == 0 || engine == 1))
        return std::make_unique<DeviceAlgoHessoniteBall>(engine);
    if (type == LOUDNESS_METER && (engine == 2 || engine == 3))
        return std::make_unique<HeronAlgoGaugeBall>(engine);
    // Reached by a known type on an engine that has no editor for it, such as type 3 on engine 2;
    // the page then shows the algorithm's name.
    return std::make_unique<AvocetAlgoNoneBall>(engine, AvocetParamGroupEngGeneral::TypeOf(engine),
                                                static_cast<uint8_t>(type), device->GetAlgorithmName(type));
}

std::unique_ptr<AlgoBall> HeronEnginePage::MakeEditor(int32_t type)
{
    return MakeEditor(GetDevice(), GetEngine(), type);
}
