/*
 * Turns the unit's loudness meters into points on a radar ring. A device data notification
 * compares meter stamps with the ones kept here, takes over the time, clears the ring after a
 * reset, asks for the history while it is pending, stores changed history points and finally
 * advances to the current position. A pending request is also served by Draw. Points are stored as
 * fractions worked out with the reference and resolution of that moment, so a change of either
 * needs RequestWholeHistory.
 */
#include "device/loudness/UnitRadarView.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeRadarLink.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/UnitGaugeBall.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"

#include <algorithm>

namespace GaugeBase {

double UnitRadarView::SpacingOf(int32_t resolution)
{
    // Resolutions 0, 1 and 2 give 3, 4 and 6 dB.
    return resolution == 0 ? 3.0 : 2.0 * resolution + 2.0;
}

double UnitRadarView::FractionOf(int32_t hundredths, double referenceDb, double spacing)
{
    // Resolution -1 gives a spacing of 0, which must not reach the division.
    if (spacing <= 0)
        return 0;
    // With reference -24 and spacing 3, -2400 gives 9 / 12 = 0.75: the reference lies on the third
    // of four rings. -33 dB and below give 0, -21 dB and above 1.
    return std::clamp((hundredths * 0.01 - referenceDb + 3 * spacing) / (4 * spacing), 0.0, 1.0);
}

int32_t UnitRadarView::PositionOfMeter(int meter)
{
    if (meter < METER_HISTORY_FIRST || meter > METER_HISTORY_LAST)
        return -1;
    // Meter 46 is position 1 and 404 is 359; 405 wraps to position 0.
    return (meter - (METER_HISTORY_FIRST - 1)) % RADAR_POSITIONS;
}

UnitRadarView::UnitRadarView()
{
    m_rangeLink.SetOwner(this);
}

bool UnitRadarView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    if (!RadarViewPanel::Create(x, y, width, height, parent))
        return false;
    Prepare();
    return true;
}

void UnitRadarView::Prepare()
{
    m_module = m_editor ? m_editor->m_DynMeterModule : 0;
    ShortTerm().SetMeterIndex(METER_SHORT_TERM);
    ShowLamps(false);
    TimeText().SetText(FormatTime(0).c_str(), true);
    m_pending = true;
}

void UnitRadarView::SetIdMap(const GaugeIdMap& map)
{
    RadarViewPanel::SetIdMap(map);
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    m_rangeLink.Bind(editor ? editor->RoleParam(ROLE_MOMENTARY_RANGE) : nullptr);
    UpdateScaleTexts();
}

void UnitRadarView::UpdateScaleTexts()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return;
    // The reference parameter counts in half dB: -48 stands for -24 dB.
    ShowLoudnessScale(editor->RoleValue(ROLE_UNIT, 0), editor->RoleValue(ROLE_REFERENCE, 0) * 0.5,
                      editor->RoleValue(ROLE_MOMENTARY_RANGE, 0));
}

std::string UnitRadarView::FormatTime(uint32_t seconds)
{
    return FormatElapsedTime(true, seconds);
}

bool UnitRadarView::RequestHistory(int32_t first, int32_t count)
{
    if (auto* editor = dynamic_cast<UnitGaugeBall*>(m_editor))
        return editor->RequestRadarHistory(first, count);
    auto* link = dynamic_cast<GaugeRadarLink*>(m_device ? m_device->GetSyncTask() : nullptr);
    return link && link->RequestGaugeRadarHistoryData(m_module, first, count);
}

bool UnitRadarView::Moved(int meter, uint32_t& stamp)
{
    // Without a device the stamp compares equal to itself, so nothing counts as moved.
    const uint32_t now = m_device ? m_device->GetMeterStamp(m_module, meter) : stamp;
    if (now == stamp)
        return false;
    // Taking the stamp uses the change up: a second call for the same change returns false.
    stamp = now;
    return true;
}

int32_t UnitRadarView::Meter(int meter) const
{
    return m_device ? m_device->GetMeterValue(m_module, meter) : 0;
}

double UnitRadarView::FractionNow(int32_t hundredths)
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return 0;
    return FractionOf(hundredths, editor->RoleValue(ROLE_REFERENCE, 0) * 0.5,
                      SpacingOf(editor->RoleValue(ROLE_RADAR_RESOLUTION, 0)));
}

void UnitRadarView::RequestWholeHistory()
{
    // Kept pending while the link cannot ask yet (its reading not done): the history is asked once it can.
    if (!RequestHistory(0, RADAR_POSITIONS))
        m_pending = true;
    ReadHistoryMeters(true);
}

void UnitRadarView::ReadHistoryMeters(bool all)
{
    for (int meter = METER_HISTORY_FIRST; meter <= METER_HISTORY_LAST; ++meter) {
        uint32_t& stamp = m_historyStamps[static_cast<size_t>(meter - METER_HISTORY_FIRST)];
        // Moved stands first so that the stamp is taken even when `all` is set; otherwise the next
        // tick would store the same points again.
        if (Moved(meter, stamp) || all)
            StoreFraction(PositionOfMeter(meter), FractionNow(Meter(meter)));
    }
}

void UnitRadarView::Advance(int32_t position)
{
    int32_t at = Position();
    // Adding a full turn keeps the distance positive across the wrap: from 350 to 5 it is 15.
    // Positions 351 to 355 are then asked and drawn as skipped, and 356 to 5 come from meters 32
    // down to 23.
    int32_t distance = (position - at + RADAR_POSITIONS) % RADAR_POSITIONS;
    if (distance > NEWEST) {
        // The points the newest meters no longer hold come from the unit's history.
        RequestHistory(IndexOfPosition(at + 1), distance - NEWEST);
        for (; distance > NEWEST; --distance) {
            at = (at + 1) % RADAR_POSITIONS;
            StoreFraction(at, m_skipped);
        }
    }
    for (; distance > 0; --distance) {
        at = (at + 1) % RADAR_POSITIONS;
        StoreFraction(at, FractionNow(Meter(METER_POSITION + distance)));
    }
    if (at != position)
        SysLog::Write("RadarViewPanel: Error m_MeterValueRadarIndex:%i != index:%i", at, position);
    MoveTo(position);
}

bool UnitRadarView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_DEVICE_DATA: {
        ShortTerm().Notify(code, sender, argument);
        // A negative time is raised to 0, since the unsigned cast would make billions of seconds
        // of it.
        if (Moved(METER_TIME, m_timeStamp))
            TimeText().SetText(FormatTime(static_cast<uint32_t>(std::max(0, Meter(METER_TIME)))).c_str(), true);
        // The reset goes before everything that stores points, so that it cannot clear new ones.
        if (Moved(METER_RESETS, m_resetStamp))
            ClearHistory();
        if (m_pending) {
            // Cleared before the call, because RequestWholeHistory sets it again when the link
            // cannot ask.
            m_pending = false;
            RequestWholeHistory();
        }
        ReadHistoryMeters(false);
        if (Moved(METER_POSITION, m_positionStamp)) {
            const int32_t p = Meter(METER_POSITION);
            // Advance's modulo steps need a position within the ring; another value is passed over
            // until the meter moves again.
            if (p >= 0 && p < RADAR_POSITIONS)
                Advance(p);
        }
        return true;
    }
    case NOTIFY_PAGE_ACTIVE:
        if (argument)
            UpdateScaleTexts();
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == this) {
            UpdateScaleTexts();
            return true;
        }
        break;
    default:
        break;
    }
    return RadarViewPanel::Notify(code, sender, argument);
}

bool UnitRadarView::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (m_pending) {
        // Taking the reset stamp here keeps the next tick from clearing the points this drawing is
        // about to store.
        if (Moved(METER_RESETS, m_resetStamp))
            ClearHistory();
        m_pending = false;
        RequestWholeHistory();
    }
    return RadarViewPanel::Draw(x, y, canvas);
}

}  // namespace GaugeBase
