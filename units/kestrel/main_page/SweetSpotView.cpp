#include "units/kestrel/main_page/SweetSpotView.h"

#include "device/DeviceBaseBall.h"
#include "ui/ThemeWords.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"

namespace {

using Task = KestrelSyncTask;
constexpr int32_t SELECTED_SPOT = 643, SET = 597;
constexpr int32_t SETS = 3, HEADPHONES = 3;
constexpr int32_t SPOT_BLOCK = 5, SPOT_IN_USE = 1601, SPOT_X = 1604, SPOT_Y = 1605;
constexpr int32_t FIRST_IMAGE = 266;
constexpr int32_t HALF_BUTTON = 12;
constexpr int32_t OPAQUE = 255, HALF = 128;

}  // namespace

SweetSpotView::SweetSpotView() : m_links(this) {}

bool SweetSpotView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    bool ok = PanelBall::Create(x, y, width, height, COLOR_NONE, 0, parent);
    DeviceBaseBall* device = FindDeviceBall(this);
    for (int32_t k = 0; k < SPOTS; ++k) {
        m_links.Add(device, Task::PRESET_OUT, 0, SPOT_X + SPOT_BLOCK * k);
        m_links.Add(device, Task::PRESET_OUT, 0, SPOT_Y + SPOT_BLOCK * k);
        for (int32_t s = 0; s < SETS; ++s)
            m_links.Add(device, Task::PRESET_OUT, 0, SPOT_IN_USE + SPOT_BLOCK * k + s);
    }
    m_links.Add(device, Task::PRESET_IN, 0, SET);
    m_links.Add(device, Task::PRESET_IN, 0, SELECTED_SPOT);
    m_links.Add(device, Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, EDITING_SWITCH);
    UiHost* ui = UiHost::Current();
    for (int32_t k = 0; k < SPOTS; ++k) {
        ImageBuffer& image = m_images[static_cast<size_t>(k)];
        if (ui)
            ui->LoadImageFromResource(image, FIRST_IMAGE + k);
        ok = m_buttons[static_cast<size_t>(k)].Create(FIRST_BUTTON_ID + k, 0, 0, &image, COLOR_NONE, this) && ok;
    }
    m_editing = KestrelViewLinks::Value(this, Task::PRESET_SYSTEM, EDITING_SWITCH) > 0;
    UpdatePositions();
    return ok;
}

int32_t SweetSpotView::SelectedSpot()
{
    return KestrelViewLinks::Value(this, Task::PRESET_IN, SELECTED_SPOT);
}

bool SweetSpotView::InUse(int32_t spot, int32_t set)
{
    if (set < 0 || set >= SETS || spot < 0 || spot >= SPOTS)
        return false;
    return KestrelViewLinks::Value(this, Task::PRESET_OUT, SPOT_IN_USE + SPOT_BLOCK * spot + set) > 0;
}

void SweetSpotView::UpdatePositions()
{
    const int32_t set = KestrelViewLinks::Value(this, Task::PRESET_IN, SET);
    for (int32_t k = 0; k < SPOTS; ++k) {
        if (!InUse(k, set))
            continue;
        const kestrel::ViewPoint c = kestrel::SpotCentre(KestrelViewLinks::Value(this, Task::PRESET_OUT, SPOT_X + SPOT_BLOCK * k),
                                                         KestrelViewLinks::Value(this, Task::PRESET_OUT, SPOT_Y + SPOT_BLOCK * k));
        m_centres[static_cast<size_t>(k)] = c;
        PixButtonBall& button = m_buttons[static_cast<size_t>(k)];
        button.Move(c.x - HALF_BUTTON, c.y - HALF_BUTTON);
        button.Invalidate();
    }
}

void SweetSpotView::SetOpacities(int32_t selected)
{
    for (int32_t k = 0; k < SPOTS; ++k)
        m_buttons[static_cast<size_t>(k)].SetOpacity(k == selected ? OPAQUE : HALF);
    if (selected >= 0 && selected < SPOTS)
        BringToFront(&m_buttons[static_cast<size_t>(selected)]);
    Invalidate();
}

void SweetSpotView::ShowButtons(int32_t set)
{
    for (int32_t k = 0; k < SPOTS; ++k)
        m_buttons[static_cast<size_t>(k)].SetVisible(set != HEADPHONES && InUse(k, set));
}

bool SweetSpotView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t k = sender->GetId() - FIRST_BUTTON_ID;
        if (k >= 0 && k < SPOTS && sender == &m_buttons[static_cast<size_t>(k)]) {
            SetOpacities(k);
            if (DeviceBaseBall* device = FindDeviceBall(this))
                device->ChangeParamValue(Task::PRESET_IN, 0, SELECTED_SPOT, k);
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const KestrelViewLinks::Address a = m_links.Find(reinterpret_cast<const Param*>(argument));
        const int32_t set = KestrelViewLinks::Value(this, Task::PRESET_IN, SET);
        const bool inUseForSet = a.type == Task::PRESET_OUT && a.id >= SPOT_IN_USE
                                 && a.id < SPOT_IN_USE + SPOT_BLOCK * SPOTS && (a.id - SPOT_IN_USE) % SPOT_BLOCK < SETS
                                 && (a.id - SPOT_IN_USE) % SPOT_BLOCK == set;
        if (a.type == Task::PRESET_SYSTEM && a.id == EDITING_SWITCH) {
            m_editing = KestrelViewLinks::Value(this, Task::PRESET_SYSTEM, EDITING_SWITCH) > 0;
        } else if (a.type == Task::PRESET_IN && a.id == SELECTED_SPOT) {
            SetOpacities(SelectedSpot());
        } else if ((a.type == Task::PRESET_IN && a.id == SET) || inUseForSet) {
            if (set != HEADPHONES)
                UpdatePositions();
            ShowButtons(set);
        } else if (a.id >= 0) {
            UpdatePositions();
            Invalidate();
        }
        return true;
    }
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        m_editing = KestrelViewLinks::Value(this, Task::PRESET_SYSTEM, EDITING_SWITCH) > 0;
        const int32_t set = KestrelViewLinks::Value(this, Task::PRESET_IN, SET);
        ShowButtons(set);
        if (set != HEADPHONES)
            SetOpacities(SelectedSpot());
        UpdatePositions();
        Invalidate();
    }
    return PanelBall::Notify(code, sender, argument);
}

bool SweetSpotView::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    const bool taken = PanelBall::OnLButtonDown(flags, x, y);
    if (!taken || !m_editing || !kestrel::IsInSweetSpotCircle(x, y) || !GetParent())
        return taken;
    const int32_t k = SelectedSpot();
    if (k < 0 || k >= SPOTS)
        return taken;
    GetParent()->SetCapture(this);
    m_dragging = true;
    const kestrel::ViewPoint c = m_centres[static_cast<size_t>(k)];
    m_dragOffset = {x - c.x, y - c.y};
    DragTo(x, y);
    return true;
}

bool SweetSpotView::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (m_editing && m_dragging) {
        DragTo(x, y);
        return true;
    }
    PanelBall::OnMouseMove(flags, x, y);
    return true;
}

bool SweetSpotView::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    // A drag ends with the release even when editing was switched off during it.
    const bool taken = PanelBall::OnLButtonUp(flags, x, y);
    ReleaseOwnCapture();
    return taken;
}

void SweetSpotView::OnCaptureLost()
{
    m_dragging = false;
    PanelBall::OnCaptureLost();
}

void SweetSpotView::DragTo(int32_t px, int32_t py)
{
    const int32_t k = SelectedSpot();
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device || k < 0 || k >= SPOTS)
        return;
    const kestrel::ViewPoint p = kestrel::DragPosition(px - m_dragOffset.x, py - m_dragOffset.y);
    device->ChangeParamValue(Task::PRESET_OUT, 0, SPOT_X + SPOT_BLOCK * k, p.x);
    device->ChangeParamValue(Task::PRESET_OUT, 0, SPOT_Y + SPOT_BLOCK * k, p.y);
}
