/*
 * Builds the I/O page from a table: three titled panels first, then one field per parameter, put
 * into the panel that its table row names.
 */
#include "units/sysex_common/SysExTwinIoPage.h"

#include "device/params/ParamGroupBase.h"

namespace {

// Which panel (0 inputs, 1 analog, 2 digital), x, y and width of each field from 224 on.
struct FieldPlace {
    int panel;
    int32_t x, y, width;
};
// Row k belongs to parameter FIRST_PARAM + k, so the order matters: row 4 puts parameter 228 at
// (10, 35) in the analog panel.
constexpr FieldPlace kPlaces[SysExTwinIoPage::FIELDS] = {
    {0, 10, 35, 105}, {0, 125, 35, 105}, {0, 240, 35, 105}, {0, 10, 105, 105},
    {1, 10, 35, 100}, {1, 10, 95, 100},  {1, 120, 95, 100}, {2, 10, 95, 100},
};

}  // namespace

SysExTwinIoPage::SysExTwinIoPage() = default;
SysExTwinIoPage::~SysExTwinIoPage() = default;

bool SysExTwinIoPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor)
{
    if (!AddPage(id, "I/O", tabX, tabY, 4, 3, rect, editor))
        return false;
    ParamGroupBase* group = MultibandPanel::EditorGroup(editor);
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    constexpr int32_t C = MultibandPanel::PANEL_COLOR;
    constexpr uint32_t B = MultibandPanel::PANEL_BORDERS;
    // In a rect of 600 by 400 the inputs span x 10 to 600; below them analog ends at 470 and
    // digital starts at 475.
    bool ok = m_inputs.Create(10, 10, w - 10, 185, C, B, "Input & Clock", this);
    ok = m_analog.Create(10, 195, w - 140, h - 195, C, B, "Analog Level", this) && ok;
    ok = m_digital.Create(w - 125, 195, 125, h - 195, C, B, "Digital Level", this) && ok;
    MultibandPanel* panels[] = {&m_inputs, &m_analog, &m_digital};
    for (int32_t k = 0; k < FIELDS; ++k) {
        const FieldPlace& place = kPlaces[k];
        // Without a group the field is still created, with a null parameter.
        Param* param = group ? group->GetParam(FIRST_PARAM + k) : nullptr;
        ok = m_fields[static_cast<size_t>(k)].Create(param, place.x, place.y, place.width,
                                                     &panels[place.panel]->Panel()) &&
             ok;
    }
    return ok;
}
