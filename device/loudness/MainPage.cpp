/*
 * Builds the "Main" page of a loudness editor: the preset name, the algorithm name and two boxes
 * of parameter fields. CreatePage adds the page and its header, while CreateDescriptorBoxes is a
 * separate step that looks up the editor from the page itself, so it belongs after CreatePage.
 * Both go on after a failed widget and report the failure in their result.
 */
#include "device/loudness/MainPage.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/GaugeTheme.h"
#include "ui/ThemeWords.h"

#include <iterator>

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
    // Without an editor the label is still made, with a name length of 0.
    bool ok = m_name.Create(AlgoBall::NAME_LABEL_ID, "Name", editor ? editor->m_NameLength : 0, NAME_X, NAME_Y, NAME_W,
                            COLOR_FACE, this);
    if (editor)
        editor->SetNameLabel(&m_name);
    ok = m_algorithmCaption.CreateText(ALGORITHM_X, ALGORITHM_Y, ALGORITHM_W, ALGORITHM_H, "Algorithm",
                                       GaugeFont(FONT_GAUGE_CAPTION), TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    const char* name = device && editor ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    // Caption and name share one rectangle: the caption is aligned to its top, the name to its
    // bottom line.
    ok = m_algorithmName.CreateText(ALGORITHM_X, ALGORITHM_Y, ALGORITHM_W, ALGORITHM_H, name ? name : "",
                                    GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    return ok;
}

bool MainPage::CreateDescriptorBoxes(int32_t width, int32_t margin, int lastRole)
{
    // An editor of another type gives null here, and the fields are then created with a null
    // parameter.
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(FindAlgoBall(this));
    const auto param = [editor](int role) { return editor ? editor->RoleParam(role) : nullptr; };
    // The caption is a child of its panel, so the panel is created first.
    const auto box = [&](int i, const char* text, int32_t y, int32_t height) {
        bool made = m_panels[i].Create(margin, y, width - margin, height, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
        made = m_captions[i].CreateText(10, 5, width - 30, 24, text, GaugeFont(FONT_GAUGE_LARGE_VALUE), TEXT_TOP_LEFT,
                                        COLOR_TEXT, &m_panels[i]) && made;
        return made;
    };
    // Positions are relative to the field's panel, with 10 pixels between neighbours: 10 + 125 +
    // 10 = 145 in the first box, 125 + 105 + 10 = 240 in the second.
    const struct { int role, panel; int32_t x, y, width; } fields[] = {
        {ROLE_DESCRIPTOR_1, 0, 10, 35, 125}, {ROLE_DESCRIPTOR_2, 0, 145, 35, 125}, {ROLE_SLIDING, 0, 10, 95, 125},
        {ROLE_MAX, 0, 145, 95, 125},         {ROLE_LOUDNESS_STD, 1, 10, 35, 105},   {ROLE_REFERENCE, 1, 125, 35, 105},
        {lastRole, 1, 240, 35, 105},
    };
    bool ok = box(0, "Descriptors", 70, 170);
    for (size_t i = 0; i < std::size(fields); ++i) {
        // Fields 4 to 6 lie in the second panel, which therefore has to exist before field 4 is
        // made. It starts at 240, where the first box ends (70 + 170).
        if (i == 4)
            ok = box(1, "Loudness", 240, 110) && ok;
        const auto& f = fields[i];
        ok = m_fields[i].Create(param(f.role), f.x, f.y, f.width, &m_panels[f.panel]) && ok;
    }
    return ok;
}

}  // namespace GaugeBase
