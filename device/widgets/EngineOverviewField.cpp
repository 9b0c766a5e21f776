/*
 * Puts the parameter of a pressed overview field on its engine's fader slot. The press derives the
 * slot from the parent column, sets the override on the device ball, records the row in the column
 * and finally lets the host's strip follow.
 */
#include "device/widgets/EngineOverviewField.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/EngineOverviewColumn.h"

bool EngineOverviewField::Create(int32_t row, Param* param, int32_t x, int32_t y, int32_t width,
                                 EngineOverviewColumn* column)
{
    m_row = row;
    return ParamField::Create(param, x, y, width, column);
}

EngineOverviewColumn* EngineOverviewField::Column() const
{
    // The cast is unchecked and relies on Create taking nothing but a column as parent.
    return static_cast<EngineOverviewColumn*>(GetParent());
}

void EngineOverviewField::AssignToFader(int32_t slot)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    EngineOverviewColumn* column = Column();
    if (!device || !column)
        return;
    Param* param = GetParam();
    ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    if (!group) {
        device->SetFaderOverride(slot, nullptr, OVERRIDE_ASSIGN);
        column->SetSelectedRow(EngineOverviewColumn::NO_ROW);
        return;
    }
    // Leaves before the row is stored, so the column's selected row also stays as it was.
    if (param->IsSelected())
        return;
    FaderAssignment assignment;
    // Type, group and id together name the parameter; the assignment carries this address, not the
    // pointer.
    assignment.address = ParamAddress{group->GetPresetType(), group->GetGroup(), param->GetId()};
    device->SetFaderOverride(slot, &assignment, OVERRIDE_ASSIGN);
    column->SetSelectedRow(static_cast<int16_t>(m_row));
}

bool EngineOverviewField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    EngineOverviewColumn* column = Column();
    if (!column)
        return true;
    // Engine 0 uses slot 2, engine 3 slot 5.
    const int32_t slot = column->GetEngine() + FIRST_ENGINE_SLOT;
    AssignToFader(slot);
    DeviceHost* host = DeviceHost::Get();
    // A negative slot means the strip has none selected, and a press does not select one then.
    if (host && host->GetSelectedFaderSlot() >= 0)
        host->SelectFaderSlot(slot, FindDeviceBall(this));
    return true;
}
