#include "units/plover/PloverEnginePage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetAlgoNoneBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiTheme.h"
#include "units/plover/DeviceAlgoCobaltBall.h"
#include "units/plover/DeviceAlgoKyaniteBall.h"
#include "units/plover/PloverAlgoEgretBall.h"

namespace {

constexpr UiColor AMBER = 0x00B8E0;
constexpr uint8_t TAB_METER_MODULE = 10;
constexpr int32_t BYPASS_IDS[2] = {352, 490};

const AvocetUnitEnginePage::Layout kLayout = {383, PloverEnginePage::KYANITE, {378, 516}, PloverEnginePage::BUTTON_STYLE,
                                              true, PloverEnginePage::EGRET};

}  // namespace

PloverEnginePage::PloverEnginePage() : AvocetUnitEnginePage(kLayout) {}

PloverEnginePage::~PloverEnginePage() = default;

int32_t PloverEnginePage::BypassIdOf(int32_t engine, int32_t algorithm)
{
    if (algorithm != COBALT && algorithm != KYANITE)
        return 0;
    return BYPASS_IDS[engine == 0 ? 0 : 1];
}

bool PloverEnginePage::Create(DeviceBaseBall* device, int32_t engine, const char* tabText, int32_t tabX, int32_t tabY,
                              const UiRect& page, UiBall* parent, int32_t first)
{
    bool ok = AvocetUnitEnginePage::Create(device, engine, tabText, tabX, tabY, page, parent, first);
    ok = CreateTabMeter(TAB_METER_MODULE, static_cast<uint8_t>(engine)) && ok;
    if (engine == 0 || engine == 1) {
        // Created on the Cobalt "Bypass", whose name is the caption; every algorithm rebinds it.
        ParamGroupBase* cobalt =
            device ? device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(engine), static_cast<uint8_t>(COBALT))
                   : nullptr;
        Param* bypass = cobalt ? cobalt->GetParam(BYPASS_IDS[engine]) : nullptr;
        ok = GetStateButton().Create(bypass, BYPASS_X, BYPASS_Y, BUTTON_STYLE, &GetEditPage().GetSidePanel()) && ok;
        GetStateButton().SetColors(UiTheme::NO_COLOR, AMBER);
        OnEditorChanged();
    }
    return ok;
}

bool PloverEnginePage::IsBypassShown()
{
    return GetStateButton().GetParent() != nullptr && GetStateButton().IsVisible();
}

std::unique_ptr<AlgoBall> PloverEnginePage::MakeEditor(int32_t type)
{
    const int32_t engine = GetEngine();
    const bool processing = engine == 0 || engine == 1;
    if (type == 0 || !GetDevice())
        return std::make_unique<AvocetAlgoNoneBall>(engine);
    if (type == COBALT && processing)
        return std::make_unique<DeviceAlgoCobaltBall>(engine);
    if (type == KYANITE && processing)
        return std::make_unique<DeviceAlgoKyaniteBall>(engine);
    if (type == EGRET && !processing)
        return std::make_unique<PloverAlgoEgretBall>(engine);
    return nullptr;
}

void PloverEnginePage::BindBypass()
{
    ParamButton& bypass = GetStateButton();
    const int32_t id = BypassIdOf(GetEngine(), GetAlgorithm());
    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* group = id != 0 && device ? device->GetParamGroup(AvocetParamGroupEngGeneral::TypeOf(GetEngine()),
                                                                      static_cast<uint8_t>(GetAlgorithm()))
                                              : nullptr;
    bypass.Bind(group ? group->GetParam(id) : nullptr);
}

void PloverEnginePage::OnEditorChanged()
{
    ParamButton& bypass = GetStateButton();
    if (bypass.GetParent() == nullptr)
        return;
    bypass.SetVisible(BypassIdOf(GetEngine(), GetAlgorithm()) != 0);
    BindBypass();
    if (AlgoBall* editor = GetEditor()) {
        editor->SetEnginePanel(&bypass);
        editor->SetFaderButton(&GetButton());
    }
}

bool PloverEnginePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        if (GetStateButton().GetParent() != nullptr && GetEditor())
            BindBypass();
        UpdateSidePanel();
    }
    return AvocetUnitEnginePage::Notify(code, sender, argument);
}
