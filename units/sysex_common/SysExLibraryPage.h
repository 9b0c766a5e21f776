#pragma once
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "units/sysex_common/SysExLibraryBasePage.h"

#include <cstdint>
#include <memory>

// The "Library" page of a System-Exclusive unit: a 60-pixel tab column with the Recall, Store,
// Delete and Bank pages; the Recall page is shown first. UI thread only.
class SysExLibraryPage : public FlipPageBall {
public:
    enum : int32_t { ID_RECALL = 1000, ID_STORE = 1001, ID_DELETE = 1002, ID_BANK = 1003 };
    static constexpr int32_t TAB_COLUMN = 60;

    // `bank` is the family's bank page, created here under its tab.
    SysExLibraryPage(int shownSlots, std::unique_ptr<FlipPageBall> bank);
    ~SysExLibraryPage() override;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The family's bank page under this page at its tab place.
    virtual bool CreateBankPage(FlipPageBall& bank, const UiRect& page);
    void ShowSubPage(FlipPageBall* page);

    SysExLibraryBasePage& GetRecallPage() { return m_recall; }
    SysExLibraryBasePage& GetStorePage() { return m_store; }
    SysExLibraryBasePage& GetDeletePage() { return m_delete; }
    FlipPageBall& GetBankPage() { return *m_bank; }
    FlipPageBall* GetActiveSubPage() const { return m_active; }

private:
    PanelBall m_tabColumn;
    SysExLibraryBasePage m_recall;
    SysExLibraryBasePage m_store;
    SysExLibraryBasePage m_delete;
    std::unique_ptr<FlipPageBall> m_bank;
    FlipPageBall* m_active = nullptr;
};
