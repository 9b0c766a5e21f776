#pragma once
#include "device/pages/BankFileListBox.h"
#include "ui/ThemeWords.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

// A bank pane of a bank page: a frame panel filling the pane and the family's bank list in whole
// 34-pixel rows.
template <class ListType>
class BankListPane : public FlipPageBall {
public:
    // Lays the pane out once it has been added.
    bool LayoutPane()
    {
        const int32_t w = GetClientRect().Width();
        const int32_t h = GetClientRect().Height();
        bool ok = m_panel.Create(0, 0, w, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
        return m_list.Create(1, 5, 5, w - 10, BankFileListBox::WholeRows(h - 10), 0, true, &m_panel) && ok;
    }
    ListType& List() { return m_list; }

private:
    PanelBall m_panel;
    ListType m_list;
};
