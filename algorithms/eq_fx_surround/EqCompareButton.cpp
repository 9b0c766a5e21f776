/*
 * Keeps two copies of an equaliser's parameter values, a stored setting and a mirror of the
 * device, and colours the button by whether they differ. Create sizes both copies, fills them
 * through Store and binds one link per id; later changes arrive in Notify, which updates the
 * mirror and the colour. Swap exchanges stored and device values over the compared range, so a
 * second call with no change between restores the first state.
 */
#include "algorithms/eq_fx_surround/EqCompareButton.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <algorithm>

namespace {

constexpr int32_t MAX_PARAMS = 1024;

}  // namespace

EqCompareButton::EqCompareButton() = default;

EqCompareButton::~EqCompareButton()
{
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool EqCompareButton::Create(const EqCompareLayout& layout, int32_t id, const char* text, int32_t x, int32_t y,
                             int32_t style, int32_t colorIndex, UiBall* parent)
{
    m_layout = layout;
    // The compared range is kept inside the vectors because IsDifferent and Swap index them
    // unchecked: with 10 parameters a last id of 12 becomes 9, and with none it is at most -1, so
    // the loops don't run.
    m_layout.paramCount = std::clamp(layout.paramCount, 0, MAX_PARAMS);
    m_layout.firstCompared = std::max(layout.firstCompared, 0);
    m_layout.lastCompared = std::min(layout.lastCompared, m_layout.paramCount - 1);
    const size_t n = static_cast<size_t>(m_layout.paramCount);
    m_stored.assign(n, 0);
    m_live.assign(n, 0);
    if (m_links.size() != n) {
        for (ParamLink& link : m_links)
            link.Unbind();
        std::vector<ParamLink> fresh(n);
        m_links.swap(fresh);
    }
    if (!ButtonBall::Create(id, text, x, y, style, colorIndex, parent))
        return false;
    // Comes after the base class's Create, as the values are read through the editor found from
    // this ball.
    Store();
    AlgoBall* editor = FindAlgoBall(this);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    for (size_t i = 0; i < n; ++i) {
        m_links[i].SetOwner(this);
        m_links[i].Bind(group ? group->GetParam(static_cast<int32_t>(i)) : nullptr);
    }
    return true;
}

int32_t EqCompareButton::At(const std::vector<int16_t>& values, int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < values.size() ? values[static_cast<size_t>(id)] : 0;
}

int32_t EqCompareButton::DeviceValue(int32_t id)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor ? editor->OwnValue(id) : 0;
}

void EqCompareButton::Store()
{
    for (size_t id = 0; id < m_stored.size(); ++id)
        m_stored[id] = static_cast<int16_t>(DeviceValue(static_cast<int32_t>(id)));
    m_live = m_stored;
    SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
}

bool EqCompareButton::IsDifferent() const
{
    for (int32_t id = m_layout.firstCompared; id <= m_layout.lastCompared; ++id) {
        if (m_stored[static_cast<size_t>(id)] != m_live[static_cast<size_t>(id)])
            return true;
    }
    return false;
}

void EqCompareButton::ShowState()
{
    if (IsDifferent())
        SetColor(COLOR_NONE, DIFFERENT_COLOR, 255);
    else
        SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
}

void EqCompareButton::Swap()
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    if (!device || !IsDifferent())
        return;
    for (int32_t id = m_layout.firstCompared; id <= m_layout.lastCompared; ++id) {
        const size_t i = static_cast<size_t>(id);
        // The device's value must be read before the new one is sent, or it would be lost: stored
        // 5 and device 9 end as stored 9 and device 5.
        const int16_t old = static_cast<int16_t>(DeviceValue(id));
        const int16_t sent = m_stored[i];
        device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, id, sent);
        m_live[i] = sent;
        m_stored[i] = old;
    }
    ShowState();
}

bool EqCompareButton::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const Param* param = reinterpret_cast<const Param*>(argument);
        const int32_t id = param ? param->GetId() : -1;
        // A change counts only if the link at the parameter's id holds that very object; a
        // different one with the same id goes to the base class.
        if (id >= 0 && static_cast<size_t>(id) < m_live.size() && m_links[static_cast<size_t>(id)].GetParam() == param) {
            m_live[static_cast<size_t>(id)] = static_cast<int16_t>(DeviceValue(id));
            ShowState();
            return true;
        }
    }
    return ButtonBall::Notify(code, sender, argument);
}
