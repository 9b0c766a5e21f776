/*
 * Keeps the device, module and scale that a derived meter draws from. A derived ball calls
 * CreateScaled first, then asks StampMoved whether to redraw and MeterValue for the figures.
 */
#include "device/loudness/DipperScaleBall.h"

#include "device/DeviceBaseBall.h"

bool DipperScaleBall::CreateScaled(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    m_module = module;
    return CreateMember(1, x, y, width, height, parent);
}

void DipperScaleBall::SetScale(int32_t division, double topLevel)
{
    if (division == m_division && topLevel == m_topLevel)
        return;
    m_division = division;
    m_topLevel = topLevel;
    Invalidate();
}

bool DipperScaleBall::StampMoved(int meter, uint32_t& stamp) const
{
    // Without a device the stamp is compared with itself, so nothing counts as moved.
    const uint32_t now = m_device ? m_device->GetMeterStamp(m_module, meter) : stamp;
    if (now == stamp)
        return false;
    stamp = now;
    return true;
}

int32_t DipperScaleBall::MeterValue(int meter) const
{
    return m_device ? m_device->GetMeterValue(m_module, meter) : 0;
}
