/*
 * Fits the shared Avocet engine page to the Ibis by handing the base a constant layout, choosing
 * the editor for an algorithm type and giving a new editor the page's button as its fader button.
 */
#include "units/ibis/IbisEnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "units/ibis/IbisAlgoChertBall.h"

namespace {

constexpr uint8_t TAB_METER_MODULE = 11;
constexpr int32_t COVER_WIDTH = 372;
constexpr int32_t NO_RESET = -1;
constexpr int32_t COVER_TEXT_Y = 15;

const AvocetUnitEnginePage::Layout kLayout = {
    COVER_WIDTH, NO_RESET, {0, 0}, 0, false, 0,
    IbisEnginePage::REMOTE_LOCK, IbisEnginePage::CURRENT_SCENE, IbisEnginePage::RESETTING, COVER_TEXT_Y,
    0, {0, 0}, 4, TAB_METER_MODULE,
};

}  // namespace

IbisEnginePage::IbisEnginePage() : AvocetUnitEnginePage(kLayout) {}

IbisEnginePage::~IbisEnginePage() = default;

std::unique_ptr<AlgoBall> IbisEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    // Without a device even type 8 gets the empty editor, so the Chert editor is built only when a
    // device exists.
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == CHERT)
        return std::make_unique<IbisAlgoChertBall>(engine);
    return nullptr;
}

void IbisEnginePage::OnEditorChanged()
{
    // The editor may be null, as MakeEditor() returns none for unknown types.
    if (AlgoBall* editor = GetEditor())
        editor->SetFaderButton(&GetButton());
}
