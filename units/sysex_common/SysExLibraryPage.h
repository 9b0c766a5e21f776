#pragma once
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "units/sysex_common/SysExLibraryBankPage.h"
#include "units/sysex_common/SysExLibraryBasePage.h"

#include <cstdint>
#include <memory>

// The "Library" page of a System-Exclusive unit: a 60-pixel tab column with the Recall, Store,
// Delete and Bank pages; the Recall page is shown first. UI thread only.
class SysExLibraryPage : public FlipPageBall {
public:
    enum : int32_t { ID_RECALL = 1000, ID_STORE = 1001, ID_DELETE = 1002, ID_BANK = 1003 };
    static constexpr int32_t TAB_COLUMN = 60;

    // `bankFiles` names the family's bank files and `wholeBank` (null: the Wren design) the
    // Finch-design pages; both outlive the page.
    SysExLibraryPage(int shownSlots, const SysExBankFileRecord& bankFiles,
                     const SysExLibraryBasePage::WholeBank* wholeBank = nullptr);
    ~SysExLibraryPage() override;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void ShowSubPage(FlipPageBall* page);

    SysExLibraryBasePage& GetRecallPage() { return m_recall; }
    SysExLibraryBasePage& GetStorePage() { return m_store; }
    SysExLibraryBasePage& GetDeletePage() { return m_delete; }
    SysExLibraryBankPage& GetBankPage() { return m_bank; }
    FlipPageBall* GetActiveSubPage() const { return m_active; }

private:
    PanelBall m_tabColumn;
    SysExLibraryBasePage m_recall;
    SysExLibraryBasePage m_store;
    SysExLibraryBasePage m_delete;
    SysExLibraryBankPage m_bank;
    FlipPageBall* m_active = nullptr;
};
