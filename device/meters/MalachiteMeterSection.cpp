/*
 * Collects the title, the ticks on both outer sides of the row and the strip labels for the
 * derived sections, which may append marks of their own afterwards.
 */
#include "device/meters/MalachiteMeterSection.h"

#include "device/meters/MeterStrip.h"
#include "device/meters/MeterTickTables.h"

namespace {

constexpr int32_t TICK_OPACITY = 96;

}  // namespace

void MalachiteMeterSection::DrawScale(Marks& marks) const
{
    // Starts the list anew, so callers add their marks after this call.
    marks.clear();
    if (m_strips.empty())
        return;
    AddTitle(marks);
    if (m_type == MeterStrip::TYPE_LEVEL_SEGMENTS) {
        const int32_t left = First().GetRect().left;
        const int32_t right = Last().GetRect().right;
        for (int32_t d : MeterTicks::C) {
            AddTick(marks, left - 6, left - 4, YOf(d), 1, TICK_OPACITY);
            AddTick(marks, right + 2, right + 4, YOf(d), 1, TICK_OPACITY);
        }
        // Long ticks are two pixels high and reach further out.
        for (int32_t d : MeterTicks::LONG_1) {
            AddTick(marks, left - 8, left - 4, YOf(d), 2, TICK_OPACITY);
            AddTick(marks, right + 2, right + 6, YOf(d), 2, TICK_OPACITY);
        }
    }
    AddStripLabels(marks);
}
