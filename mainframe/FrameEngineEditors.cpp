/*
 * Keeps at most one algorithm editor per engine and swaps it when the engine's algorithm changes.
 * CreateAlgoBall deletes the old editor, lets MakeEditor choose the new one from the algorithm
 * table, then attaches it to the widgets recorded by SetPlace. SetEngineCount and SetPlace
 * therefore have to run first: an engine past the count is ignored and one without an edit page
 * ends up with no editor. The editors are owned here, the page widgets are not.
 */
#include "mainframe/FrameEngineEditors.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/AlgoBall.h"
#include "device/AlgoNoneBall.h"
#include "device/DeviceBaseBall.h"
#include "mainframe/FrameAlgoTable.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <algorithm>

namespace {

constexpr uint32_t ALL_FADERS = 0xFF;

// The editor and every ball above it up to the root are visible.
bool ShownToTheRoot(const UiBall* ball)
{
    // A hidden ancestor is enough to answer false, even when the ball itself is visible.
    for (; ball; ball = ball->GetParent()) {
        if (!ball->IsVisible())
            return false;
    }
    return true;
}

}  // namespace

FrameEngineEditors::FrameEngineEditors(DeviceBaseBall* device) : m_device(device) {}

FrameEngineEditors::~FrameEngineEditors()
{
    // Goes through DeleteAll so that editors still alive are told they are inactive before they
    // are destroyed.
    DeleteAll();
}

void FrameEngineEditors::SetEngineCount(int32_t count)
{
    // Lowering the count does not remove editors that exist already.
    m_engineCount = std::clamp<int32_t>(count, 0, MAX_ENGINES);
}

void FrameEngineEditors::SetPlace(int32_t engine, const FrameEnginePlace& place)
{
    if (engine >= 0 && engine < MAX_ENGINES)
        m_places[static_cast<size_t>(engine)] = place;
}

AlgoBall* FrameEngineEditors::GetEditor(int32_t engine) const
{
    return engine >= 0 && engine < MAX_ENGINES ? m_editors[static_cast<size_t>(engine)].get() : nullptr;
}

void FrameEngineEditors::DeleteEditor(int32_t engine)
{
    // The index is not checked here; both callers pass 0..3.
    std::unique_ptr<AlgoBall>& editor = m_editors[static_cast<size_t>(engine)];
    if (!editor)
        return;
    // Must come before the reset, while the editor can still react to being deactivated.
    editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 0);
    editor.reset();
}

void FrameEngineEditors::DeleteAll()
{
    for (int32_t e = 0; e < MAX_ENGINES; ++e)
        DeleteEditor(e);
}

std::unique_ptr<AlgoBall> FrameEngineEditors::MakeEditor(int32_t engine, int32_t number, bool& bypassShown)
{
    // Engine 0 has preset type 1, engine 3 type 4.
    const uint8_t presetType = static_cast<uint8_t>(engine + 1);
    const FrameAlgoRow& row = FrameAlgoTable::Row(number);
    bypassShown = row.bypassShown;
    if (!row.hasEditor)
        return std::make_unique<AlgoNoneBall>(engine, presetType);
    // 800 is 3 * 256 + 32, so version 3.32 and older are turned away and 3.33 passes. Without a
    // device the version cannot be read and the check is skipped.
    if (number == FrameAlgoTable::BERYL && m_device &&
        m_device->GetParamValue(VERSION_TYPE, VERSION_GROUP, VERSION_ID) <= BERYL_LAST_OLD_VERSION) {
        // The frame's software cannot run it: the engine goes back to no algorithm.
        m_device->ChangeParamValue(presetType, 0, ALGORITHM_ID, FrameAlgoTable::NONE);
        m_device->ShowMessage("Beryl could not be loaded.\nPlease update the Kite software.",
                              DialogBall::SYMBOL_WARNING, DialogBall::ID_OK, 0);
        m_device->SetDialogMode(DeviceBaseBall::DIALOG_ERROR);
        return std::make_unique<AlgoNoneBall>(engine, presetType);
    }
    // The table knows the algorithm but has no factory for it, so the placeholder gets its name.
    if (!row.makeEditor)
        return std::make_unique<AlgoNoneBall>(engine, presetType, row.name);
    return row.makeEditor(engine, presetType, static_cast<uint8_t>(number));
}

AlgoBall* FrameEngineEditors::CreateAlgoBall(int16_t engine, int16_t number, int32_t selectedEngine)
{
    if (engine < 0 || engine >= m_engineCount)
        return nullptr;
    // The old editor goes first, so the engine is left without one if the steps below fail.
    DeleteEditor(engine);

    bool bypassShown = false;
    std::unique_ptr<AlgoBall>& editor = m_editors[static_cast<size_t>(engine)];
    editor = MakeEditor(engine, number, bypassShown);
    const FrameEnginePlace& place = m_places[static_cast<size_t>(engine)];
    if (editor && !place.editPage) {
        SysLog::Write("ERROR: FrameEngineEditors::CreateAlgoBall(): engine %d has no edit page", static_cast<int>(engine));
        editor.reset();
    }
    if (editor && !editor->Attach(place.editPage))
        SysLog::Write("ERROR: FrameEngineEditors::CreateAlgoBall(): the editor of engine %d did not attach",
                      static_cast<int>(engine));
    if (editor) {
        editor->SetBypassButton(place.bypassButton);
        editor->SetFaderButton(place.faderButton);
        if (place.bypassButton)
            place.bypassButton->SetVisible(bypassShown);
        if (place.logPage)
            place.logPage->ShowTab(number == FrameAlgoTable::ZOISITE);
        // An editor on a hidden page is not activated at this point.
        if (ShownToTheRoot(editor.get()))
            editor->Notify(NOTIFY_PAGE_ACTIVE, nullptr, 1);
    }

    // Runs even when no editor was made, since the selected engine's faders must stop showing the
    // old algorithm.
    if (engine == selectedEngine && m_device) {
        m_device->UpdateFaders(ALL_FADERS);
        if (SyncBaseTask* task = m_device->GetSyncTask())
            task->RefreshFaders();
        m_device->RedrawFaderSelector();
    }
    return editor.get();
}
