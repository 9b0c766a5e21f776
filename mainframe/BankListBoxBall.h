#pragma once
#include "comm/sync/BankInfo.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrameLibrarySource;

// The bank list of the frame's library pages: "F1:", "U3:", "C1:" and the bank's name, or one
// "<Empty>" row; "<No preset card present>" across the list while user banks are shown and no card
// bank exists. The list owns copies of its banks' header parts. UI thread only.
class BankListBoxBall : public ListBoxBall {
public:
    BankListBoxBall();
    ~BankListBoxBall() override;

    // Rebuilds the rows from the type's directory and selects the row of bank `selectedBank`.
    void FillBanks(FrameLibrarySource& source, int type, int selectedBank, bool showFactory, int category,
                   bool showUser, bool includeEmptyUser);
    // Null for the null row and outside the list.
    const BankInfo* GetRow(int32_t row) const;
    const BankInfo* GetSelectedRow() const { return GetRow(m_selected); }
    bool IsNoCardShown() const { return m_noCard != nullptr; }
    // The label column and the name of a row ("<Empty>" and no label for the null row).
    std::string GetRowLabel(int32_t row) const;
    std::string GetRowName(int32_t row) const;

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;

private:
    std::vector<BankInfo> m_rows;
    std::unique_ptr<StaticBall> m_noCard;
};
