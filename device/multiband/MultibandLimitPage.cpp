#include "device/multiband/MultibandLimitPage.h"

#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiTheme.h"

MultibandLimitPage::MultibandLimitPage() = default;
MultibandLimitPage::~MultibandLimitPage() = default;

bool MultibandLimitPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                                    ParamGroupBase* group, ParamReader reader)
{
    if (!AddPage(id, "Limit", tabX, tabY, 4, 3, rect, editor))
        return false;
    m_reader = std::move(reader);
    if (!group)
        group = MultibandPanel::EditorGroup(editor);
    const auto param = [group](int32_t p) { return group ? group->GetParam(p) : nullptr; };
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    bool ok = m_limiter.Create(10, 10, w - 10, 200, 4, 8, "Brickwall Limiter", this);
    UiBall* limiter = &m_limiter.Panel();
    ok = m_clipA.Create(param(110), 10, 35, 100, limiter) && ok;
    ok = m_clipB.Create(param(111), 120, 35, 100, limiter) && ok;
    ok = m_thresholdA.Create(param(108), 10, 95, 100, limiter) && ok;
    ok = m_thresholdB.Create(param(109), 120, 95, 100, limiter) && ok;
    ok = m_link.Create(param(113), (w - 10) - 105, 35, 7, limiter) && ok;
    m_link.SetTexts("Link", "Limiter", nullptr);
    m_link.SetColors(UiTheme::NO_COLOR, MultibandPanel::LIT_COLOR);
    ok = m_output.Create(10, 210, w - 10, h - 210, 4, 8, "Output", this) && ok;
    ok = m_outputA.Create(param(114), 10, 35, 100, &m_output.Panel()) && ok;
    ok = m_outputB.Create(param(115), 120, 35, 100, &m_output.Panel()) && ok;
    UpdateChannelMode();
    return ok;
}

void MultibandLimitPage::UpdateChannelMode()
{
    const bool second = MultibandLabels::LimitSecondShown(MultibandPanel::Read(m_reader, this, MultibandLabels::LIMIT_LINK_PARAM));
    for (ParamField* field : {&m_thresholdB, &m_clipB}) {
        field->SetVisible(second);
        field->ReleaseSelection();
    }
    const int32_t m = MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM));
    m_outputB.SetVisible(MultibandLabels::LimitOutputBShown(m));
}

bool MultibandLimitPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateChannelMode();
    if (code == NOTIFY_PARAM_CHANGED && sender == &m_link) {
        UpdateChannelMode();
        MultibandPanel::UpdateFaders(this, DeviceBaseBall::ALL_FADERS);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
