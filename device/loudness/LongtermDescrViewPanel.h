#pragma once
#include "device/loudness/DescrViewField.h"

namespace GaugeBase {

// The descriptor read-out at the bottom of a radar page, with a caption area above the value:
// the descriptor it shows is chosen by a selection parameter ("Descriptor 1", "Descriptor 2"),
// whose value is the display mode (0 "Range" .. 4 "Off"). Style bit 1 puts the lamp at the right.
class LongtermDescrViewPanel : public DescrViewField {
public:
    static constexpr uint32_t STYLE_LAMP_RIGHT = 2;

    LongtermDescrViewPanel();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    void UpdateTargetLevel() override;

    // `kind` may also be an editor's own engine word (a meter without descriptor selection).
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t style, uint8_t kind,
                UiBall* parent);
    // Binds the reference, unit and selection parameters again.
    void SetParamIds(int32_t referenceId, int32_t unitId, int32_t selectionId, int32_t presetType, int32_t group);

private:
    uint32_t m_style = 0;
    int32_t m_selectionId = -1;
    ParamLink m_selectionLink;
};

}  // namespace GaugeBase
