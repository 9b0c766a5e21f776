#pragma once
#include "comm/sync/BankInfo.h"
#include "ui/widgets/ListBoxBall.h"

#include <string>
#include <vector>

// The bank list of a System-Exclusive unit's library and bank pages: "F1:" or "U1:" and the bank's
// name, or one "<Empty>" row. It owns copies of the banks' header parts. UI thread only.
class SysExBankListBoxBall : public ListBoxBall {
public:
    static constexpr int32_t ROW_HEIGHT = 34;
    static constexpr int32_t NAME_X = 35;   // the label 5 pixels in, the name 30 further

    SysExBankListBoxBall() { m_rowHeight = ROW_HEIGHT; }

    // Replaces the rows (none: the "<Empty>" row) and selects `selection` (-1: the first row).
    void SetRows(std::vector<BankInfo> rows, int selection);
    // Null for the "<Empty>" row and outside the list.
    const BankInfo* GetRow(int32_t row) const;
    const BankInfo* GetSelectedRow() const { return GetRow(m_selected); }

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::vector<BankInfo> m_rows;
};
