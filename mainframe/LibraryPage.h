#pragma once
#include "mainframe/LibraryBasePage.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>
#include <memory>

class LibraryBankPage;

// The "Library" page of a frame: a column of tabs over the Recall, Store and Delete pages and the
// bank page. UI thread only.
class LibraryPage : public FlipPageBall {
public:
    enum : int32_t { ID_RECALL = 1000, ID_STORE = 1001, ID_DELETE = 1002, ID_BANK = 1003 };
    static constexpr int32_t COLUMN_WIDTH = 60;
    static constexpr int32_t TAB_X = 4;

    // Under the frame's device ball; `columnHeight` is the frame's left-column height.
    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                int32_t columnHeight);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SelectPage(FlipPageBall* page);

    LibraryBasePage& Recall() { return m_recall; }
    LibraryBasePage& Store() { return m_store; }
    LibraryBasePage& Delete() { return m_delete; }
    // The bank management page; null under anything but a frame's device ball.
    LibraryBankPage* GetBankPage() { return m_bank.get(); }

    LibraryPage();
    ~LibraryPage() override;

private:
    PanelBall m_column;
    LibraryBasePage m_recall;
    LibraryBasePage m_store;
    LibraryBasePage m_delete;
    std::unique_ptr<LibraryBankPage> m_bank;
};
