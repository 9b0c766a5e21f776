/*
 * Shows whether a gain is a whole multiple of 6 dB as a small lamp. Creation looks up the editor
 * and device above the parent and binds the gain parameter to the link. From then on nothing is
 * cached: each drawing reads the gain, and for the balance variant the balance, from the device
 * ball and passes them to a static rule that needs no widget.
 */
#include "device/widgets/BitTransIndicator.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ThemeColors.h"

namespace {

constexpr UiColor LIT_GREEN = 0x00FF00;
constexpr int32_t DIM_OPACITY = 112;
constexpr int32_t BASE_OPACITY = 160;
constexpr int32_t LEVEL_STEPS_BELOW = -600;   // below: half-dB steps
constexpr int32_t SIX_DB = 60;

}  // namespace

BitTransIndicator::BitTransIndicator()
{
    m_link.SetOwner(this);
}

BitTransIndicator::~BitTransIndicator()
{
    m_link.Unbind();
}

bool BitTransIndicator::Create(Variant variant, int32_t gainId, int32_t x, int32_t y, UiBall* parent,
                               int32_t balanceId, int32_t side)
{
    m_variant = variant;
    m_balanceId = balanceId;
    m_side = side;
    const bool ok = UiBall::Create(1, x, y, WIDTH, HEIGHT, 0, true, parent);
    SetOwned(false);
    AlgoBall* editor = FindAlgoBall(parent);
    DeviceBaseBall* device = editor ? FindDeviceBall(editor) : nullptr;
    ParamGroupBase* group = device ? device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup) : nullptr;
    // A failed lookup binds null and leaves the return value alone, so a lamp without a parameter
    // still counts as created.
    m_link.Bind(group ? group->GetParam(gainId) : nullptr);
    return ok;
}

bool BitTransIndicator::IsTransparent(Variant variant, int32_t gain, int32_t balance, int32_t side)
{
    // Signed 16-bit words, as the frame sends them.
    int32_t v = static_cast<int16_t>(gain);
    // One step down here counts as five units: -601 becomes -5 and stays dark, while -612 becomes
    // -60 and passes, twelve half-dB steps being 6 dB.
    if (variant != Variant::LIMITER && v < LEVEL_STEPS_BELOW)
        v = static_cast<int16_t>(5 * v + 3000);
    // The remainder takes the sign of v, so only a test against zero suits negative gains: -120
    // gives 0, -90 gives -30.
    if (v % SIX_DB != 0)
        return false;
    if (variant != Variant::BALANCE)
        return true;
    // A balance of 0 passes for all three sides; 5 passes for LEFT only, -5 for RIGHT only.
    const int32_t b = static_cast<int16_t>(balance);
    switch (side) {
    case LEFT: return b >= 0;
    case RIGHT: return b <= 0;
    case CENTRE: return b == 0;
    default: return false;
    }
}

bool BitTransIndicator::IsLit()
{
    Param* param = m_link.GetParam();
    ParamGroupBase* group = param ? param->GetGroup() : nullptr;
    DeviceBaseBall* device = group ? FindDeviceBall(this) : nullptr;
    if (!device)
        return false;
    const uint8_t type = group->GetPresetType(), g = group->GetGroup();
    const int32_t gain = device->GetParamValue(type, g, param->GetId());
    // The balance id defaults to -1, so it is used for a read in the balance variant alone.
    const int32_t balance = m_variant == Variant::BALANCE ? device->GetParamValue(type, g, m_balanceId) : 0;
    return IsTransparent(m_variant, gain, balance, m_side);
}

bool BitTransIndicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect all(0, 0, Width(), Height());
    UiFillRect(x, y, canvas, &all, 0, BASE_OPACITY);
    const UiRect inner(1, 1, Width() - 1, Height() - 1);
    // Unbound, the lamp shows just its base rectangle, which differs from the dim green of a gain
    // that is not transparent.
    if (m_link.GetParam()) {
        if (IsLit())
            UiFillRect(x, y, canvas, &inner, AdjustLuminance(LIT_GREEN, -20), 255);
        else
            UiFillRect(x, y, canvas, &inner, THEME_GREEN, DIM_OPACITY);
    }
    return true;
}
