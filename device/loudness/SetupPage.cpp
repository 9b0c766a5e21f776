#include "device/loudness/SetupPage.h"

namespace GaugeBase {

SetupPage::SetupPage() = default;
SetupPage::~SetupPage() = default;

bool SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    return AddPage(id, "Setup", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
}

}  // namespace GaugeBase
