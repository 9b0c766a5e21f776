/*
 * Builds the common part of a status monitor and tracks whether its page is active. Create has to
 * run before CreateRow, because it stores the device that the strips are made with.
 */
#include "device/avocet/AvocetMonitor.h"

#include "device/avocet/AvocetDevice.h"

AvocetMonitor::~AvocetMonitor()
{
    m_firstLink.Unbind();
    m_secondLink.Unbind();
}

bool AvocetMonitor::Create(AvocetDevice* device, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                           UiBall* parent)
{
    m_device = device;
    m_firstLink.SetOwner(this);
    m_secondLink.SetOwner(this);
    const bool ok = UiBall::Create(id, x, y, width, height, 0, true, parent);
    SetOwned(false);
    return ok;
}

bool AvocetMonitor::CreateRow(int row, const RowPlace& place)
{
    if (row < 0 || row >= ROWS)
        return false;
    bool ok = true;
    // The call stands left of `&& ok`, so one failed strip does not keep the others from being
    // made. With x = 10 and step = 20, strip 3 lands at 70.
    for (int s = 0; s < STRIPS; ++s)
        ok = GetStrip(row, s).Create(m_device, place.type, place.module, static_cast<uint8_t>(place.firstMeter + s),
                                     nullptr, place.x + s * place.step, place.y, place.stripWidth, place.stripHeight,
                                     this) &&
             ok;
    return ok;
}

bool AvocetMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Only an argument of 1 counts as shown; the base class gets the notification in either case.
    if (code == NOTIFY_PAGE_ACTIVE)
        m_shown = argument == 1 ? 1 : 0;
    return UiBall::Notify(code, sender, argument);
}
