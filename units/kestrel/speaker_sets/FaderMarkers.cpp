/*
 * Puts a page's own marker fields into the device's fader fields and sets the fader overrides that
 * go with them. Hold, MoveTo and Release check the device and index, then combine Place or Detach
 * with SetFaderOverride. The held flag is set by Hold and cleared by Remove, which Release calls;
 * MoveTo leaves it as it was.
 */
#include "units/kestrel/speaker_sets/FaderMarkers.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"

FaderMarkers::FaderMarkers() = default;

FaderMarkers::~FaderMarkers()
{
    // The markers are members, so they must leave the device's fields before their storage goes.
    for (FaderField& marker : m_markers)
        marker.Detach();
}

FaderAssignment FaderMarkers::AssignmentOf(const Param* param)
{
    FaderAssignment assignment;
    const ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    // A parameter without a group has no full address and is treated like null.
    if (group) {
        assignment.address = ParamAddress{group->GetPresetType(), group->GetGroup(), param->GetId()};
    } else {
        assignment.address = ParamAddress{};
        assignment.minimum = -1;
        assignment.maximum = -1;
    }
    return assignment;
}

void FaderMarkers::Place(DeviceBaseBall* device, int n)
{
    FaderField* target = device->GetFaderField(n);
    // No checks here: callers must have tested the device and n.
    FaderField& marker = m_markers[static_cast<size_t>(n)];
    if (!target || marker.GetParent() == target)
        return;
    // A marker only: it takes no room in the field it marks.
    marker.Create(FaderField::FIRST_ID + n, 0, 0, 0, 0, 0, false, target);
    // The marker is an element of m_markers, so its parent must not own it.
    marker.SetOwned(false);
}

bool FaderMarkers::IsPlaced(DeviceBaseBall* device, int n)
{
    return device && Valid(n) && device->GetFaderField(n) == m_markers[static_cast<size_t>(n)].GetParent();
}

void FaderMarkers::Hold(DeviceBaseBall* device, int n, Param* param)
{
    if (!device || !Valid(n))
        return;
    Place(device, n);
    const FaderAssignment assignment = AssignmentOf(param);
    // A null parameter still passes an assignment, the empty one; a null pointer would clear the
    // override instead, as MoveTo does.
    device->SetFaderOverride(n, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    if (param)
        param->SetSelected(false);
    m_held[static_cast<size_t>(n)] = true;
}

void FaderMarkers::MoveTo(DeviceBaseBall* device, int n, Param* param)
{
    if (!device || !Valid(n))
        return;
    if (FaderField* field = device->GetFaderField(n); field && field->GetParam())
        field->GetParam()->SetSelected(false);
    // Detaching first defeats the parent test in Place, so the marker is created anew even in the
    // same field.
    m_markers[static_cast<size_t>(n)].Detach();
    Place(device, n);
    if (param) {
        const FaderAssignment assignment = AssignmentOf(param);
        device->SetFaderOverride(n, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    } else {
        device->SetFaderOverride(n, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    }
}

void FaderMarkers::Remove(int n)
{
    if (!Valid(n))
        return;
    m_markers[static_cast<size_t>(n)].Detach();
    m_held[static_cast<size_t>(n)] = false;
}

void FaderMarkers::Release(DeviceBaseBall* device, int n)
{
    if (!device || !Valid(n))
        return;
    // Done first, while the field still shows the parameter being given up.
    if (FaderField* field = device->GetFaderField(n); field && field->GetParam())
        field->GetParam()->SetSelected(false);
    Remove(n);
    device->SetFaderOverride(n, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
}
