#include "units/gannet_egret/EgretMonitor.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "ui/UiNotify.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SysExUnitBall.h"

namespace {

using G = ParamGroupEgret;
constexpr int MONITOR_USER = 0;
constexpr uint8_t LEVEL_KIND = 0;

// The clock box: the source by Clock Select, then by the input source.
const char* ClockSource(SysExUnitBall& device)
{
    switch (device.GetParamValue(G::TYPE, G::GROUP, G::CLOCK_SELECT)) {
    case 0:
    case 1: return "Internal";
    case 3: return "W.Clock";
    default: break;
    }
    switch (device.GetParamValue(G::TYPE, G::GROUP, G::INPUT_SOURCE)) {
    case 0: return "AES";
    case 1: return "SPDIF";
    case 2: return "TOS";
    case 3: return "ADAT";
    case 4: return "Analog";
    default: return nullptr;
    }
}
constexpr SysExTwinMonitor::ClockBox::Place kClockLinks[] = {
    {EgretFamily::SYSTEM, EgretFamily::GLOBAL_GROUP, EgretFamily::GLOBAL_CLOCK_STATUS},
    {G::TYPE, G::GROUP, G::CLOCK_SELECT},
    {G::TYPE, G::GROUP, G::INPUT_SOURCE},
};
constexpr const char* kLockedRates[] = {"No Lock", "32.0", "44.1", "48.0", "64.0", "88.2", "96.0"};
const SysExTwinMonitor::ClockBox kClockBox = {kClockLinks, &ClockSource, kLockedRates, LEVEL_KIND};

}  // namespace

EgretMonitor::EgretMonitor(SysExUnitBall* device) : SysExTwinMonitor(device, &kClockBox), m_device(device) {}

EgretMonitor::~EgretMonitor()
{
    CountMeterUser(false);
}

const SysExTwinMonitor::ClockBox& EgretMonitor::Box()
{
    return kClockBox;
}

void EgretMonitor::CountMeterUser(bool on)
{
    if (on == m_meterUser || !m_device)
        return;
    if (auto* task = dynamic_cast<EgretSyncTask*>(m_device->GetSyncTask())) {
        task->AddMeterUser(MONITOR_USER, on);
        m_meterUser = on;
    }
}

bool EgretMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE)
        CountMeterUser(argument != 0);
    return SysExTwinMonitor::Notify(code, sender, argument);
}
