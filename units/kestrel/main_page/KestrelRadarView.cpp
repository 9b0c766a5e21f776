#include "units/kestrel/main_page/KestrelRadarView.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

using namespace GaugeBase;

bool KestrelRadarView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    if (!UnitRadarView::Create(x, y, width, height, parent))
        return false;
    const int32_t w = Width();
    PeakLamp().Move(w - 75, 0);
    PeakLamp().SetMeterId(0, PEAK_METER);
    PeakCaption().Move(w - 35, 5);
    TimeText().Move(w - 95, 230);
    TimeText().Resize(90, 20);
    PeakLamp().SetVisible(true);
    PeakCaption().SetVisible(true);
    ShortTerm().SetMeterIndex(SHORT_TERM_METER);
    return true;
}

void KestrelRadarView::SetIdMap(const GaugeIdMap& map)
{
    UnitRadarView::SetIdMap(map);
    Remember();
}

bool KestrelRadarView::Remember()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return false;
    const int32_t reference = editor->RoleValue(ROLE_REFERENCE, 0);
    const int32_t resolution = editor->RoleValue(ROLE_RADAR_RESOLUTION, 0);
    const bool changed = reference != m_reference || resolution != m_resolution;
    m_reference = reference;
    m_resolution = resolution;
    return changed;
}

bool KestrelRadarView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this && Remember())
        RequestWholeHistory();
    return UnitRadarView::Notify(code, sender, argument);
}

std::string KestrelRadarView::FormatTime(uint32_t seconds)
{
    return KestrelFormatGaugeTime(m_device, seconds);
}

bool KestrelRadarView::RequestHistory(int32_t first, int32_t count)
{
    auto* task = dynamic_cast<KestrelSyncTask*>(m_device ? m_device->GetSyncTask() : nullptr);
    return task && m_editor
           && task->RequestGaugeRadarHistoryLocked(static_cast<uint8_t>(m_editor->m_DynMeterModule), first, count);
}
