#pragma once
#include "device/avocet/AvocetLibraryBankPage.h"
#include "device/avocet/AvocetLibraryBasePage.h"
#include "device/avocet/AvocetLockCovered.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <memory>

class AvocetDevice;
class DeviceBaseBall;

// A unit's "Library" page: a side panel with the tabs of the Recall, Store, Delete and Bank
// sub-pages (no Bank page on a first-generation controller) and the GPI cover, shown while the
// family's lock word of the unit's system group is set; a family may name a further system word
// (the unit's current scene) whose every change re-reads the lock word. UI thread only.
class AvocetLibraryPage : public AvocetLockCovered<FlipPageBall> {
public:
    enum : int32_t { ID_RECALL = 1000, ID_STORE = 1001, ID_DELETE = 1002, ID_BANK = 1003 };
    static constexpr int32_t FIRST_GENERATION_CONTROLLER = 1;   // hardware mode without a Bank page

    // `lockWord`: the system word that covers the page while set; 0 (or no device): never covered.
    // `coverWord`: a system word whose changes reach the page (from Create on), 0 none.
    explicit AvocetLibraryPage(DeviceBaseBall* device = nullptr, int32_t lockWord = 0, int32_t coverWord = 0);
    ~AvocetLibraryPage() override;

    // The family's sub-page classes, handed over before Create; the defaults are the shared pages.
    void SetSubPages(std::unique_ptr<AvocetLibraryBasePage> recall, std::unique_ptr<AvocetLibraryBasePage> store,
                     std::unique_ptr<AvocetLibraryBasePage> remove, std::unique_ptr<AvocetLibraryBankPage> bank);
    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent,
                int32_t hardwareMode);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void ShowSubPage(FlipPageBall* page);
    // Shows the cover while the family's lock word is non-zero.
    virtual void UpdateGpiCover();
    void SetGpiCoverVisible(bool on) { m_cover.SetVisible(on); }
    bool IsCoverShown() const { return m_cover.IsVisible(); }

    AvocetLibraryBasePage* GetRecallPage() const { return m_recall.get(); }
    AvocetLibraryBasePage* GetStorePage() const { return m_store.get(); }
    AvocetLibraryBasePage* GetDeletePage() const { return m_delete.get(); }
    AvocetLibraryBankPage* GetBankPage() const { return m_hasBank ? m_bank.get() : nullptr; }
    FlipPageBall* GetActiveSubPage() const { return m_active; }

    static bool HasBankPage(int32_t hardwareMode) { return hardwareMode != FIRST_GENERATION_CONTROLLER; }

protected:
    bool FollowLockWord() override;

private:
    DeviceBaseBall* m_unit;             // not owned; the lock word's
    int32_t m_lockWord;
    int32_t m_coverWord;
    ParamLink m_coverLink;
    AvocetDevice* m_device = nullptr;   // not owned
    PanelBall m_side;
    StaticBall m_cover;
    StaticBall m_coverLabel;
    std::unique_ptr<AvocetLibraryBasePage> m_recall;
    std::unique_ptr<AvocetLibraryBasePage> m_store;
    std::unique_ptr<AvocetLibraryBasePage> m_delete;
    std::unique_ptr<AvocetLibraryBankPage> m_bank;
    bool m_hasBank = false;
    FlipPageBall* m_active = nullptr;
};
