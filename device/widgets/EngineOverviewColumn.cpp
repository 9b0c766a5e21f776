/*
 * Manages a stack of parameter fields and decides which one holds the engine's fader slot. A page
 * first reports the change stamp, which may drop the selection, then binds the fields, then has
 * the selection kept or replaced by the first bound field.
 */
#include "device/widgets/EngineOverviewColumn.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"

bool EngineOverviewColumn::CreateFields(int32_t x, int32_t top, int32_t step, int32_t width)
{
    bool ok = true;
    for (int32_t k = 0; k < ROWS; ++k) {
        EngineOverviewField& field = m_fields[static_cast<size_t>(k)];
        // A failed row clears the result, but the remaining rows are still created.
        ok &= field.Create(k, nullptr, x, top + step * k, width, this);
        field.SetVisible(false);
    }
    return ok;
}

void EngineOverviewColumn::AssignFaderSlot(DeviceBaseBall* device, bool blank)
{
    for (EngineOverviewField& field : m_fields) {
        if (field.GetParam()) {
            field.AssignToFader(Slot());
            return;
        }
    }
    const FaderAssignment empty;
    // Null withdraws the override, while an empty assignment is an override of its own, so the two
    // are not interchangeable.
    if (device)
        device->SetFaderOverride(Slot(), blank ? &empty : nullptr, EngineOverviewField::OVERRIDE_RELEASE);
    m_selectedRow = NO_ROW;
}

void EngineOverviewColumn::KeepSelection(DeviceBaseBall* device, bool blank)
{
    if (m_selectedRow >= 0 && m_selectedRow < ROWS && m_fields[static_cast<size_t>(m_selectedRow)].GetParam())
        m_fields[static_cast<size_t>(m_selectedRow)].AssignToFader(Slot());
    else
        AssignFaderSlot(device, blank);
}

bool EngineOverviewColumn::StampMoved(uint32_t stamp)
{
    if (stamp == m_stamp)
        return false;
    m_stamp = stamp;
    // The old row number would otherwise pick a field that may now hold a different parameter.
    m_selectedRow = NO_ROW;
    return true;
}
