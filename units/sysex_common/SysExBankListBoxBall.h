#pragma once
#include "comm/sync/BankInfo.h"
#include "units/sysex_common/SysExRowListBoxBall.h"

#include <string>

// The bank list of a System-Exclusive unit's library and bank pages: "F1:" or "U1:" and the bank's
// name, or one "<Empty>" row. It owns copies of the banks' header parts. UI thread only.
class SysExBankListBoxBall : public SysExRowListBoxBall<BankInfo> {
public:
    static constexpr int32_t NAME_X = 35;   // the label 5 pixels in, the name 30 further

    void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                  ImageView& canvas) override;
    std::string GetItemText(int32_t row) override;
};
