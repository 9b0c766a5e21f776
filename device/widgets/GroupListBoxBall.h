#pragma once
#include "ui/widgets/ListBoxBall.h"

#include <cstdint>
#include <string>
#include <vector>

// The decade list of a preset bank: row i stands for positions 10 i to 10 i + 9 and reads "i -",
// in the normal text colour when the decade holds a preset, dimmed when it holds none. UI thread only.
class GroupListBoxBall : public ListBoxBall {
public:
    // One row per flag; the selection is the owner's to set.
    void SetRows(const std::vector<bool>& filled);
    bool IsFilled(int32_t row) const;

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::vector<uint8_t> m_filled;
};
