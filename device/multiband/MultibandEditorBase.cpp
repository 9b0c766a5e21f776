/*
 * Routes notifications and fader lookups for the multiband editors, while derived classes supply
 * the pages, the strip updates and the fader validation. A tab click passes through Notify to
 * ShowPage and then to the TabShown hook; a parameter change is sorted by its sender into a full
 * relabelling, a strip offset update or a bar update. Notifications not fully handled here
 * continue to AlgoBall.
 */
#include "device/multiband/MultibandEditorBase.h"

#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandFaderRules.h"
#include "device/params/ParamGroupBase.h"
#include "ui/widgets/FlipPageBall.h"

MultibandEditorBase::MultibandEditorBase(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
}

MultibandEditorBase::~MultibandEditorBase() = default;

bool MultibandEditorBase::KeepsSubPage(int32_t) const
{
    return false;
}

void MultibandEditorBase::TabShown(int32_t)
{
}

void MultibandEditorBase::ShowPage(FlipPageBall& page)
{
    // Returning early keeps a click on the tab already shown from switching its page off and on
    // again.
    if (page.IsVisible())
        return;
    for (int32_t tab = FIRST_TAB; tab <= LastTab(); ++tab)
        Page(tab).SetActive(false);
    page.SetActive(true);
}

bool MultibandEditorBase::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // A nonzero argument means a page became active, zero that one went inactive, which drops
        // the fader sub-page. Both go on to AlgoBall.
        if (argument != 0)
            UpdateChannelMode();
        else
            SetFaderSubPage(-1);
        break;
    case NOTIFY_ACTIVATED:
        // Other controls may use ids in the tab range, so the sender must also be a flip button
        // sitting directly on this editor.
        if (sender && sender->GetId() >= FIRST_TAB && sender->GetId() <= LastTab()
            && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender) && sender->GetParent() == this) {
            const int32_t tab = sender->GetId();
            if (!KeepsSubPage(tab))
                SetFaderSubPage(-1);
            ShowPage(Page(tab));
            TabShown(tab);
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED: {
        const Param* param = reinterpret_cast<const Param*>(argument);
        DeviceBaseBall* device = GetDevice();
        ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
        // The configuration relabels everything only when the change comes from neither a strip
        // sender nor the editor itself; those two have their own, smaller updates below.
        if (group && param && param == group->GetParam(CONFIGURATION) && sender && !IsStripSender(sender)
            && sender != this) {
            UpdateChannelMode();
            UpdateFadersNotShowing(CONFIGURATION);
            return true;
        }
        if (IsStripSender(sender)) {
            UpdateBandGainStrip();
            return true;
        }
        if (sender == this) {
            UpdateBandStripBars();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

void MultibandEditorBase::LookUpFader(const AlgoFaderMap& faders, int fader, int32_t eqFirst, int32_t eqLast,
                                      int32_t channel, const std::function<int32_t(int32_t)>& read,
                                      ParamAddress& address)
{
    constexpr int32_t FIRST_COMPRESSOR_SUB_PAGE = 5;
    constexpr int32_t LAST_COMPRESSOR_SUB_PAGE = 14;
    // Cleared first, so a lookup that finds nothing leaves no stale parameter in the caller's
    // address.
    address = ParamAddress{};
    if (m_FaderSubPage >= 0) {
        faders.Lookup(m_FaderPage, m_FaderSubPage, fader, m_PresetType, m_ParamGroup, address);
        // Compressor sub-pages keep the address from the map; the others go through FollowEq,
        // which gets the selected channel and the current values.
        if (m_FaderSubPage < FIRST_COMPRESSOR_SUB_PAGE || m_FaderSubPage > LAST_COMPRESSOR_SUB_PAGE)
            MultibandFaderRules::FollowEq(address, eqFirst, eqLast, channel, read);
    } else if (!faders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address)) {
        // Only plain pages fall back to the default assignment; a sub-page without an entry stays
        // empty.
        GetDefaultFaderParam(fader, address);
    }
    // The result is ignored because the validation works on the address itself, which the caller
    // then inspects.
    ValidateFaderParam(address);
}
