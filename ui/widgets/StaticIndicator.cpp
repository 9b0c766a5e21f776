/*
 * Stores a label and a value, null becoming empty, in a ball of fixed height; after creation the
 * value can be replaced, while the label has no setter.
 */
#include "ui/widgets/StaticIndicator.h"

namespace {

constexpr int32_t INDICATOR_HEIGHT = 50;

}  // namespace

bool StaticIndicator::Create(int32_t x, int32_t y, int32_t width, const char* label, const char* value,
                             UiBall* parent)
{
    m_label = label ? label : "";
    m_value = value ? value : "";
    const bool ok = UiBall::Create(1, x, y, width, INDICATOR_HEIGHT, 0, true, parent);
    SetOwned(false);
    return ok;
}

void StaticIndicator::SetText(const char* value, bool redraw)
{
    m_value = value ? value : "";
    if (redraw)
        Invalidate();
}
