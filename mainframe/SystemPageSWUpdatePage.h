#pragma once
#include "mainframe/SystemPageSWUpdateBase.h"

#include <array>

// The "Update" page: the update folder's frame, DSP, network-card and Lattice-card files, one list
// per kind, with "Update SW" and "Get Log". UI thread only.
class SystemPage::SWUpdatePage : public SystemPage::SWUpdateBase {
public:
    enum : int32_t { ID_UPDATE = 1001, ID_GET_LOG = 1002, ID_FRAME_TAB = 1003 };
    static constexpr int SUB_PAGES = 4;   // Frame, DSP, Net, Lattice
    static constexpr int32_t LATTICE_CARD = 7;

    SWUpdatePage() = default;
    ~SWUpdatePage() override = default;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void Refresh() override;
    FileSubPage& SubPage(int index) { return m_subPages[static_cast<size_t>(index < 0 || index >= SUB_PAGES ? 0 : index)]; }
    ButtonBall& UpdateButton() { return m_update; }

private:
    void AskUpdate();

    std::array<FileSubPage, SUB_PAGES> m_subPages;
};
