/*
 * Builds a cover of calibration controls once, then shows and hides it by attaching it to the page
 * and detaching it. Build has to run before Answer, since it creates the cover and stores the
 * addresses the threshold buttons use. Answer tells the caller whether the id was one of its own,
 * even when no device was found to act on.
 */
#include "device/pages/GpiCalibration.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "ui/ThemeWords.h"

bool GpiCalibration::Build(UiBall* page, ParamGroupBase* group, std::span<const PagePlace> places,
                           const Addresses& at)
{
    m_at = at;
    if (!page)
        return false;
    bool ok = m_cover.Create(0, 0, page->Width(), page->Height(), COLOR_INSET, page);
    m_cover.SetOpacity(OPACITY);
    ok = BuildPlaces(&m_cover, group, places) && ok;
    m_cover.Detach();
    return ok;
}

bool GpiCalibration::Answer(UiBall* page, int32_t id)
{
    switch (id) {
    case ID_CALIBRATE:
        // A press while the cover is already up must not add it to the page a second time.
        if (!IsShown(page))
            page->AddChild(&m_cover);
        m_cover.SetVisible(true);
        page->Invalidate();
        return true;
    case ID_OK:
        m_cover.Detach();
        page->Invalidate();
        return true;
    case ID_SET_LO:
    case ID_SET_HI: {
        DeviceBaseBall* device = FindDeviceBall(page);
        if (!device)
            return true;
        // The cast reads the low 16 bits as a signed number, so a stored 65535 becomes -1.
        const int32_t voltage = static_cast<int16_t>(device->GetParamValue(m_at.type, m_at.group, m_at.voltage));
        device->ChangeParamValue(m_at.type, m_at.group, id == ID_SET_LO ? m_at.low : m_at.high, voltage);
        return true;
    }
    default:
        return false;
    }
}
