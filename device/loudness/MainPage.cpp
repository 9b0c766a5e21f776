#include "device/loudness/MainPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeTheme.h"

namespace GaugeBase {

namespace {
constexpr int32_t NAME_X = 20, NAME_Y = 10, NAME_W = 240;
constexpr int32_t ALGORITHM_X = 290, ALGORITHM_Y = 16, ALGORITHM_W = 140, ALGORITHM_H = 38;
}  // namespace

MainPage::MainPage() = default;
MainPage::~MainPage() = default;

bool MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    if (!AddPage(id, "Main", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent))
        return false;
    AlgoBall* editor = FindAlgoBall(parent);
    DeviceBaseBall* device = FindDeviceBall(parent);
    bool ok = m_name.Create(AlgoBall::NAME_LABEL_ID, "Name", editor ? editor->m_NameLength : 0, NAME_X, NAME_Y, NAME_W,
                            COLOR_FACE, this);
    if (editor)
        editor->SetNameLabel(&m_name);
    ok = m_algorithmCaption.CreateText(ALGORITHM_X, ALGORITHM_Y, ALGORITHM_W, ALGORITHM_H, "Algorithm",
                                       GaugeFont(FONT_GAUGE_CAPTION), TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    const char* name = device && editor ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    ok = m_algorithmName.CreateText(ALGORITHM_X, ALGORITHM_Y, ALGORITHM_W, ALGORITHM_H, name ? name : "",
                                    GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    return ok;
}

}  // namespace GaugeBase
