#pragma once
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetSetupPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"

#include <cstdint>

// The Ibis's "Setup" container: the version page (1000) with the Ibis's status ids (the Plover's
// plus 8000) and reset texts; the network page (1001) on the Ibis's words 604..606, 621..628 and
// 10002, whose "No" unlatches the reboot button at once; and the software update with the log
// fetch (1002), which asks for a power cycle only after 30 s of reconnecting and reconnects without
// a new discovery. UI thread only.
class IbisSetupPage : public AvocetSetupPage {
public:
    using VersionPage = AvocetVersionPage;
    using NetPage = AvocetNetPage;
    using SWUpdatePage = AvocetUpdatePage;
    enum : int32_t { ID_VERSION = 1000, ID_NET = 1001, ID_UPDATE = 1002 };
    static constexpr int32_t STATUS_IDS = 8000;   // 10000.. for the Plover's 2000..
    static constexpr uint32_t POWER_CYCLE_MS = 30000;
    static constexpr int32_t P_ADDRESS = 604;   // the unit's own address

    IbisSetupPage();
    ~IbisSetupPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    VersionPage& Version() { return m_version; }
    NetPage& Net() { return m_net; }
    SWUpdatePage& Update() { return m_update; }

private:
    VersionPage m_version;
    NetPage m_net;
    SWUpdatePage m_update;
};
