/*
 * Supplies the constant description and the factory that turn the shared twin body into a Wren.
 * Create joins it with the family record and a new sync task bound to this ball.
 */
#include "units/wren_finch/WrenBall.h"

#include "device/DeviceType.h"
#include "units/wren_finch/WrenAlgoBall.h"
#include "units/wren_finch/WrenParamGroupAlgo.h"
#include "units/wren_finch/WrenFamily.h"
#include "units/wren_finch/WrenLibraryPage.h"
#include "units/wren_finch/WrenSyncTask.h"

namespace {

// The lambdas convert to the base pointer explicitly, so their return type is the base's and not
// the Wren class's.
const SysExTwinBall::Twin kTwin = {
    .deviceType = DEVICE_WREN,
    .typeName = "Wren",
    .snmpLabel = "Halvern : Wren",
    .bankFiles = &WrenLibraryPage::BankFiles(),
    .systemTexts = &SysExTwinSystemPage::WrenTexts(),
    .monitorTakesSlot = true,
    .makeAlgoGroup = [] { return std::unique_ptr<SysExTwinAlgoGroup>(std::make_unique<WrenParamGroupAlgo>()); },
    .makeEditor = [] { return std::unique_ptr<AlgoBall>(std::make_unique<WrenAlgoBall>()); },
};

}  // namespace

WrenBall::WrenBall(int32_t slotIndex, const char* slotName) : SysExTwinBall(kTwin, slotIndex, slotName) {}

WrenBall::~WrenBall()
{
    Shutdown();
}

bool WrenBall::Create(UiBall* root)
{
    return CreateTwin(root, WrenFamily::Record(), std::make_unique<WrenSyncTask>(this));
}

DeviceBaseBall* CreateWrenBall(const FamilyRecord&, UiBall* parent, int32_t slot, const char* name, int32_t)
{
    auto ball = std::make_unique<WrenBall>(slot, name);
    if (!ball->Create(parent)) {
        // The unique_ptr then destroys the ball, whose destructor calls Shutdown again, so
        // Shutdown must tolerate a second call.
        ball->Shutdown();
        return nullptr;
    }
    // From here the caller holds the only pointer to the ball.
    return ball.release();
}
