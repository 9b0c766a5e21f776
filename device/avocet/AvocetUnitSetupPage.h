#pragma once
#include "device/avocet/AvocetLabelsPage.h"
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetSetupPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"

#include <cstdint>

// The "Setup" container of a four-engine unit: version (1000), network (1001), software update
// (1002) and labels (1003, the labels from the family's first id); the version page is shown
// first. UI thread only.
class AvocetUnitSetupPage : public AvocetSetupPage {
public:
    enum : int32_t { ID_VERSION = 1000, ID_NET = 1001, ID_UPDATE = 1002, ID_LABELS = 1003 };
    AvocetUnitSetupPage(const AvocetVersionPage::Words& version, const AvocetNetPage::Rules& net,
                        const AvocetUpdatePage::Rules& update, int32_t labelFirst);
    ~AvocetUnitSetupPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                    int32_t tabStyle = TAB_STYLE);
    // The labels laid out again for the device's channel count.
    void ResetLabelsLayout() { m_labels.Relayout(); }

    AvocetVersionPage& Version() { return m_version; }
    AvocetNetPage& Net() { return m_net; }
    AvocetUpdatePage& Update() { return m_update; }
    AvocetLabelsPage& Labels() { return m_labels; }

private:
    AvocetVersionPage m_version;
    AvocetNetPage m_net;
    AvocetUpdatePage m_update;
    AvocetLabelsPage m_labels;
};
