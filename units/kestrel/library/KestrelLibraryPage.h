#pragma once
#include "device/avocet/AvocetLibraryPage.h"
#include "device/params/ParamLink.h"

#include <cstdint>

class DeviceBaseBall;
class KestrelLibraryBankPage;
class KestrelLibraryBasePage;

// The Kestrel's library page: the shared page with the Kestrel's Recall, Store, Delete and Bank
// pages, covered while the unit's GPI lock (10047) is set, the cover re-read when "Current Scene"
// (10043) changes; a change of the studio switch (system 1) greys or frees "Studio" on the Store,
// Delete and bank pages. UI thread only.
class KestrelLibraryPage : public AvocetLibraryPage {
public:
    static constexpr int32_t CURRENT_SCENE = 10043;

    explicit KestrelLibraryPage(DeviceBaseBall* device);
    ~KestrelLibraryPage() override;

    // The shared page's Create, then the studio switch's link.
    bool Setup(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent,
               int32_t hardwareMode);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    KestrelLibraryBasePage* GetKestrelPage(int k) const;   // 0 Recall, 1 Store, 2 Delete
    KestrelLibraryBankPage* GetKestrelBankPage() const;

private:
    DeviceBaseBall* m_kestrel;   // not owned
    ParamLink m_studioLink;
};
