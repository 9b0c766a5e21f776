/*
 * Builds the limiter and output panels of a flip page from a layout of parameter ids, then keeps
 * channel B's controls in step with the limiter link and the channel mode. CreatePage stores the
 * reader before it runs the first visibility pass, because that pass reads both values through it.
 * Notify repeats the pass when the page becomes active and when the link button changes.
 */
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
    const bool lowerRow = m_layout.lower[0] >= 0 || m_layout.lower[1] >= 0;
    // The third row starts at y 155 and needs 30 more; the output panel then starts at 240 instead
    // of 210 and takes the height that is left.
    const int32_t limiterHeight = lowerRow ? 230 : 200;
    bool ok = m_limiter.Create(10, 10, w - 10, limiterHeight, 4, 8, "Brickwall Limiter", this);
    UiBall* limiter = &m_limiter.Panel();
    constexpr int32_t PLACES[4][2] = {{10, 35}, {120, 35}, {10, 95}, {120, 95}};
    // Create stands before `ok`, so a failed control does not stop the later ones from being
    // created, yet the failure still reaches the result.
    for (size_t k = 0; k < m_fields.size(); ++k)
        ok = m_fields[k].Create(param(m_layout.fields[k]), PLACES[k][0], PLACES[k][1], 100, limiter) && ok;
    if (m_layout.extra >= 0)
        ok = m_extra.Create(param(m_layout.extra), 245, 35, 110, limiter) && ok;
    for (size_t k = 0; k < m_lower.size(); ++k)
        if (m_layout.lower[k] >= 0)
            ok = m_lower[k].Create(param(m_layout.lower[k]), k == 0 ? 10 : 120, 155, 100, limiter) && ok;
    ok = m_link.Create(param(m_layout.link), (w - 10) - 105, m_layout.linkY, 7, limiter) && ok;
    m_link.SetTexts("Link", "Limiter", nullptr);
    m_link.SetColors(UiTheme::NO_COLOR, MultibandPanel::LIT_COLOR);
    const int32_t outputTop = 10 + limiterHeight;
    ok = m_output.Create(10, outputTop, w - 10, h - outputTop, 4, 8, "Output", this) && ok;
    ok = m_outputA.Create(param(m_layout.outputs[0]), 10, 35, 100, &m_output.Panel()) && ok;
    ok = m_outputB.Create(param(m_layout.outputs[1]), 120, 35, 100, &m_output.Panel()) && ok;
    UpdateChannelMode();
    return ok;
}

void MultibandLimitPage::UpdateChannelMode()
{
    const bool second = MultibandLabels::LimitSecondShown(MultibandPanel::Read(m_reader, this, m_layout.link));
    for (size_t k = 0; k < m_fields.size(); ++k) {
        // With the IOLITE layout the mask 0b1010 picks fields 1 and 3, parameters 111 and 109; the
        // link leaves the other two alone.
        if ((m_layout.hiddenWhenLinked & (1u << k)) == 0)
            continue;
        m_fields[k].SetVisible(second);
        m_fields[k].ReleaseSelection();
    }
    const int32_t m = MultibandLabels::HeldMode(MultibandPanel::Read(m_reader, this, MultibandLabels::CHANNEL_MODE_PARAM));
    m_outputB.SetVisible(MultibandLabels::LimitOutputBShown(m));
}

bool MultibandLimitPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateChannelMode();
    // The fields are shown or hidden first, then the device is asked to reassign all faders.
    // Returning true here keeps the notification from the base class, while page activation above
    // still goes on to it.
    if (code == NOTIFY_PARAM_CHANGED && sender == &m_link) {
        UpdateChannelMode();
        MultibandPanel::UpdateFaders(this, DeviceBaseBall::ALL_FADERS);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
