/*
 * Pure lookups from a channel mode to the texts and visibility on the multiband pages, and from a
 * pressed button to a fader sub-page. A null text tells the page to leave a text or hide a line,
 * which is not the same as an empty string. The fader functions work as toggles, so their result
 * depends on the sub-page that is current now.
 */
#include "device/multiband/MultibandLabels.h"

namespace {

constexpr int32_t FIRST_SUB_ID = 1000;
constexpr int32_t FIRST_BUTTON_ID = 1000;
constexpr int32_t XOVERS_BUTTON_ID = 1005;
constexpr int32_t XOVERS_SUB_PAGE = 15;
constexpr int32_t FIRST_COMP_SUB_PAGE = 5;   // 5..9 channel A, 10..14 channel B

}  // namespace

MultibandLabels::Main MultibandLabels::MainFor(int32_t mode)
{
    switch (mode) {
    case 0:
    case 2: return {"Inv L", "Inv R", true, true, false};
    case 1: return {"Inv A", "Inv B", true, true, true};
    case 3: return {"Inv A", "Inv B", true, true, false};
    case 4:
    case 5: return {"Inv", nullptr, false, false, false};
    default: return {nullptr, nullptr, true, true, false};
    }
}

int32_t MultibandLabels::LoudnessTrimB(int32_t mode)
{
    switch (mode) {
    case 1:
    case 2:
    case 3: return 1;
    case 0:
    case 4:
    case 5: return 0;
    default: return -1;
    }
}

MultibandLabels::FiveBand MultibandLabels::FiveBandFor(int32_t mode, bool monoLetters)
{
    // Only mode 0 hides the second tab, so only here must the first become active; otherwise the
    // page could stay on a tab that is no longer shown.
    if (mode == 0)
        return {"L / R", nullptr, false, true};   // the hidden second tab keeps its text
    if (mode == 2)
        return {"M", "S", true, false};
    if (monoLetters && mode >= 3 && mode <= 5)
        return {"L", "R", true, false};
    return {"A", "B", true, false};
}

const char* MultibandLabels::ChannelLetter(int32_t mode, int32_t channel, bool monoLetters)
{
    switch (mode) {
    case 0: return nullptr;
    case 2: return channel == 0 ? "M" : "S";
    case 3:
    case 4:
    case 5:
        if (monoLetters)
            return channel == 0 ? "L" : "R";
        return channel == 0 ? "A" : "B";
    case 1: return channel == 0 ? "A" : "B";
    default: return "";
    }
}

const char* MultibandLabels::EqSelectLine(int32_t mode)
{
    if (mode == 0)
        return nullptr;
    return mode == 2 ? "M / S" : "A / B";
}

bool MultibandLabels::CompButtonLit(int32_t subId, int32_t buttonId, int32_t current)
{
    // The crossover button means the same on both channels' sub-pages, so `subId` plays no part in
    // this test.
    if (buttonId == XOVERS_BUTTON_ID)
        return current == XOVERS_SUB_PAGE;
    const int32_t k = buttonId - FIRST_BUTTON_ID;
    const int32_t c = subId - FIRST_SUB_ID;
    if (k < 0 || k > 4 || c < 0 || c > 1)
        return false;
    // Sub-page 1001 with button 1002 stands for 5 + 5 * 1 + 2 = 12, the third band of channel B.
    return current == FIRST_COMP_SUB_PAGE + 5 * c + k;
}

int32_t MultibandLabels::CompFaderSubPage(int32_t subId, int32_t buttonId, int32_t current)
{
    const int32_t c = subId - FIRST_SUB_ID;
    const int32_t k = buttonId - FIRST_BUTTON_ID;
    // This check comes before the lit test because CompButtonLit accepts the crossover button with
    // any `subId`, and would lead to -1 for a sub-page that does not exist.
    if (c < 0 || c > 1 || k < 0 || k > 5)
        return -2;
    if (CompButtonLit(subId, buttonId, current))
        return -1;
    return k == 5 ? XOVERS_SUB_PAGE : FIRST_COMP_SUB_PAGE + 5 * c + k;
}

int32_t MultibandLabels::EqFaderSubPage(int32_t buttonId, int32_t current)
{
    const int32_t k = buttonId - FIRST_BUTTON_ID;
    if (k < 0 || k > 4)
        return -2;
    return current == k ? -1 : k;
}
