/*
 * Shows the page's current selection for one side and row on a fader strip, reading it afresh from
 * the page at each Refresh.
 */
#include "units/kestrel/frame/DeviceRouteSrcDstField.h"

#include "device/DeviceBaseBall.h"
#include "device/widgets/FaderField.h"
#include "units/kestrel/frame/KestrelRoutingPage.h"

bool DeviceRouteSrcDstField::Init(int32_t side, int32_t row, KestrelRoutingPage* page)
{
    m_page = page;
    m_side = side;
    m_row = row;
    DeviceBaseBall* device = page ? FindDeviceBall(page) : nullptr;
    FaderField* first = device ? device->GetFaderField(0) : nullptr;
    Resize(first ? first->Width() : 0, first ? first->Height() : 0);
    SetOwned(false);
    return true;
}

void DeviceRouteSrcDstField::Refresh()
{
    if (!m_page)
        return;
    // A selection without a box or channel still gives texts: an empty name and "Off".
    const KestrelRoutingPage::Cell cell = m_page->GetSelection(m_side, m_row);
    const KestrelRoutingPage::CellText text = m_page->GetCellText(m_side, m_row, cell.box, cell.channel);
    SetTexts(text.name.c_str(), text.text);
    Invalidate();
}
