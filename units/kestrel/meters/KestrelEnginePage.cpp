/*
 * Builds the page of one loudness engine on top of the shared unit page. The layout table gives
 * the base class its sizes and parameter ids, Create adds two lamps to the tab, and Notify deals
 * with page activation and the fader button before passing other notices to the base. MakeEditor
 * picks the editor for an algorithm type, and OnEditorChanged ties the current editor to the fader
 * button.
 */
#include "units/kestrel/meters/KestrelEnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetDevice.h"
#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"

namespace {

constexpr int32_t COVER_WIDTH = 372;
constexpr int32_t NO_RESET = -1;
constexpr int32_t COVER_TEXT_Y = 15;
constexpr bool LOUDNESS_LOG = true;

// The values are positional, so their order has to match the fields of Layout.
const AvocetUnitEnginePage::Layout kLayout = {
    COVER_WIDTH, NO_RESET, {0, 0}, 0, LOUDNESS_LOG, KestrelEnginePage::LOUDNESS_METER,
    KestrelEnginePage::REMOTE_LOCK, KestrelEnginePage::CURRENT_SCENE, KestrelEnginePage::RESETTING, COVER_TEXT_Y,
};

}  // namespace

KestrelEnginePage::KestrelEnginePage() : AvocetUnitEnginePage(kLayout) {}

KestrelEnginePage::~KestrelEnginePage() = default;

bool KestrelEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX,
                               int32_t tabY, const UiRect& page, UiBall* parent, int32_t first)
{
    bool ok = AvocetUnitEnginePage::Create(device, engine, tabText, tabX, tabY, page, parent, first);
    // The call stands left of "&& ok", so it runs even after an earlier failure and the result
    // still reports that failure.
    ok = CreateTabMeter(TAB_METER_MODULE, static_cast<uint8_t>(engine)) && ok;
    GetMeter().SetBrightness(TAB_LAMP_RANGE, TAB_LAMP_FLOOR);
    // The module follows the engine: with 2 as the first meter engine, engine 3 gives 5 + 3 - 2 =
    // 6.
    ok = CreateTabLamp(m_gaugeMeter,
                       static_cast<uint8_t>(GAUGE_METER_MODULE + engine - AvocetGaugeLogPage::FIRST_METER_ENGINE),
                       GAUGE_TAB_METER, GAUGE_TAB_LAMP)
         && ok;
    return ok;
}

bool KestrelEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument == 1) {
        // Shown while the side panel is up for an editor whose parameters the unit has no group
        // for: the page stays as it was.
        AlgoBall* editor = GetEditor();
        DeviceBaseBall* device = GetDevice();
        // The group type is derived from the engine, so engine 2 asks for type 5. Returning here
        // also keeps the notice from the base class.
        if (GetStateButton().IsVisible() && editor && device
            && !device->GetParamGroup(static_cast<uint8_t>(GetEngine() + 3), editor->m_ParamGroup))
            return true;
        // Otherwise the cover follows the unit's remote lock as the page comes up.
        UpdateSidePanel();
    }
    if (code == NOTIFY_ACTIVATED && sender && sender == &GetButton()) {
        auto* unit = dynamic_cast<AvocetDevice*>(GetDevice());
        // The editor comes from the unit's selection and need not be this page's own. The press is
        // consumed even when there is none.
        if (AlgoBall* editor = unit ? unit->GetSelectedEditor() : nullptr)
            editor->SetFaderMode(!GetButton().IsSelected());
        return true;
    }
    return AvocetUnitEnginePage::Notify(code, sender, argument);
}

std::unique_ptr<AlgoBall> KestrelEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    // Without a device the empty editor is used for every type.
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == LOUDNESS_METER)
        return std::make_unique<KestrelAlgoGaugeBall>(engine);
    return nullptr;
}

void KestrelEnginePage::OnEditorChanged()
{
    if (AlgoBall* editor = GetEditor())
        editor->SetFaderButton(&GetButton());
}
