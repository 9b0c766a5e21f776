/*
 * Adds a column of numbers right of the row to the scale shared with the output meters.
 */
#include "device/meters/MalachiteInMeterSection.h"

#include "device/meters/MeterStrip.h"
#include "device/meters/MeterTickTables.h"
#include "platform/winapi.h"

void MalachiteInMeterSection::CollectMarks(Marks& marks) const
{
    // Goes first, as it clears `marks`.
    DrawScale(marks);
    if (m_strips.empty() || m_type != MeterStrip::TYPE_LEVEL_SEGMENTS)
        return;
    const UiRect last = Last().GetRect();
    for (const auto& n : MeterTicks::GAP_SEGMENTS) {
        // The lowest number is cut 5 pixels below its position.
        const bool lowest = &n == &MeterTicks::GAP_SEGMENTS[std::size(MeterTicks::GAP_SEGMENTS) - 1];
        AddText(marks, UiRect(last.right + 3, YOf(n.db) - 5, last.right + m_scaleArea, lowest ? YOf(n.db) + 5 : last.bottom + 5),
                DT_CENTER, n.text);
    }
}
