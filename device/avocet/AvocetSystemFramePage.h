#pragma once
#include "device/avocet/AvocetSystemContainer.h"
#include "device/avocet/AvocetUnitFramePage.h"

#include <cstdint>

// The "Frame" page of a unit whose "System" container is the four-engine units' on the family's
// rules: the routing page the family makes (at the first show) and the container with the status,
// I/O, remote and "Setup" pages, shown under the frame's second tab. The frame's lamps read the
// family's meter words. UI thread only.
class AvocetSystemFramePage : public AvocetUnitFramePage {
public:
    using SystemPage = AvocetSystemContainer;
    using VersionPage = AvocetVersionPage;
    using NetPage = AvocetNetPage;
    using LabelsPage = AvocetLabelsPage;
    using RemotePage = AvocetRemotePage;
    using IOPage = AvocetIOPage;
    using BoardPage = AvocetBoardPage;

    explicit AvocetSystemFramePage(const AvocetSystemContainer::Rules& rules,
                                   const TabLampWords& lamps = FOUR_ENGINE_LAMPS);
    ~AvocetSystemFramePage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    SystemPage& GetSystemPage() { return m_system; }

protected:
    AvocetSystemContainer& SystemContainer() override { return m_system; }

private:
    const TabLampWords m_lamps;
    SystemPage m_system;
};
