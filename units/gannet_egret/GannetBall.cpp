/*
 * Configures the shared twin device body as a Gannet and provides the factory that the family
 * record points to. The kTwin record supplies names, texts and makers for the engine group and
 * editor; Create adds the parameter family and a sync task bound to this ball. Notify steps in
 * just for a click on the tab of the page already shown.
 */
#include "units/gannet_egret/GannetBall.h"

#include "device/DeviceType.h"
#include "units/gannet_egret/GannetAlgoBall.h"
#include "units/gannet_egret/GannetParamGroupAlgo.h"
#include "ui/UiNotify.h"
#include "units/gannet_egret/GannetFamily.h"
#include "units/gannet_egret/GannetLibraryPage.h"
#include "units/gannet_egret/GannetSyncTask.h"

namespace {

const SysExTwinBall::Twin kTwin = {
    .deviceType = DEVICE_GANNET,
    .typeName = "Gannet",
    .snmpLabel = "Halvern : Gannet",
    .bankFiles = &GannetLibraryPage::BankFiles(),
    .systemTexts = &SysExTwinSystemPage::GannetTexts(),
    .monitorTakesSlot = false,
    .makeAlgoGroup = [] { return std::unique_ptr<SysExTwinAlgoGroup>(std::make_unique<GannetParamGroupAlgo>()); },
    .makeEditor = [] { return std::unique_ptr<AlgoBall>(std::make_unique<GannetAlgoBall>()); },
};

}  // namespace

GannetBall::GannetBall(int32_t slotIndex, const char* slotName) : SysExTwinBall(kTwin, slotIndex, slotName) {}

GannetBall::~GannetBall()
{
    // Runs here, while the object is still a GannetBall, so virtual calls made during shutdown
    // still reach its overrides.
    Shutdown();
}

bool GannetBall::Create(UiBall* root)
{
    return CreateTwin(root, GannetFamily::Record(), std::make_unique<GannetSyncTask>(this));
}

bool GannetBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        FlipPageBall* page = GetTopPage(id);
        // The sender's id only finds a candidate page; comparing addresses then makes sure that
        // the sender is that page's tab and not another control with an equal id.
        if (page && sender == &page->Tab() && page->IsVisible()) {
            // The shown page goes off and on again, so its sub pages refresh.
            for (int32_t other = ID_LIBRARY; other <= ID_ENGINE; ++other)
                if (FlipPageBall* p = GetTopPage(other))
                    p->SetActive(false);
            page->SetActive(true);
            return true;
        }
    }
    return SysExTwinBall::Notify(code, sender, argument);
}

// The caller owns the returned ball. On failure the result is null, and Shutdown runs twice, here
// and in the destructor.
DeviceBaseBall* CreateGannetBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<GannetBall>(slot, name);
    if (!ball->Create(parent)) {
        ball->Shutdown();
        return nullptr;
    }
    return ball.release();
}
