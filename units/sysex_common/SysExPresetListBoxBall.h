#pragma once
#include "comm/sync/PresetHeader.h"
#include "units/sysex_common/SysExRowListBoxBall.h"

#include <string>

// The preset list of a System-Exclusive unit's library pages: the slot number in a 28-pixel
// column, the name at the top of the row and the comment in the small font below it, or one
// "<Empty>" row. It owns copies of the headers and placeholders. UI thread only.
class SysExPresetListBoxBall : public SysExRowListBoxBall<PresetHeader> {
public:
    static constexpr int32_t SLOT_WIDTH = 28;
    static constexpr int32_t BANK_SLOT_WIDTH = 35;

    // Whole-bank lists label a row with its bank and slot ("205", "U03") in a 35-pixel column.
    void SetBankLabels(bool on) { m_bankLabels = on; }

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::string Label(const PresetHeader& header) const;

    bool m_bankLabels = false;
};
