#pragma once
#include "mainframe/SystemPageSWUpdateBase.h"

#include <array>

// The "Service" page: control files, result logs and Trellis-card files of the update folder, with
// "Update SW", and for the logs "Show Log" and "Get Log". UI thread only.
class SystemPage::ServicePage : public SystemPage::SWUpdateBase {
public:
    enum : int32_t { ID_UPDATE = 1001, ID_SHOW_LOG = 1002, ID_GET_LOG = 1003, ID_CONTROL_TAB = 1005 };
    static constexpr int SUB_PAGES = 3;   // Control, Logfile, Trellis
    static constexpr int32_t TRELLIS_CARD = 5;

    ServicePage() = default;
    ~ServicePage() override = default;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void Refresh() override;
    FileSubPage& SubPage(int index) { return m_subPages[static_cast<size_t>(index < 0 || index >= SUB_PAGES ? 0 : index)]; }
    ButtonBall& Button(int32_t id) { return id == ID_SHOW_LOG ? m_showLog : id == ID_GET_LOG ? m_getLog : m_update; }
    // The log list shows "Show Log" and "Get Log" in place of "Update SW".
    void ShowSubPage(int index) override;

private:
    void ShowLog();

    ButtonBall m_showLog;
    std::array<FileSubPage, SUB_PAGES> m_subPages;
};
