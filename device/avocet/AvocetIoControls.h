#pragma once
#include "device/avocet/AvocetTabbedPage.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <string>

// The rules of a unit's I/O board page: which advanced and bypass controls show, and the input
// lamp's colour. The board page applies them; only the operator's own actions write the bypass.
class AvocetIoControls {
public:
    enum Board : int32_t { BOARD_SDI = 0, BOARD_AES = 1 };
    static constexpr int32_t OPTION_LIMIT = 2;   // the bypass option exists while word 58 is below this

    // What the page reads from the unit.
    struct Words {
        int32_t advanced = 0;   // the advanced-mode switch of the board
        int32_t option = 0;     // the bypass option (60): the relay bypass may be used
        int32_t bypass = 0;     // the relay bypass (59)
        int32_t word58 = 0;
    };

    struct Look {
        bool advancedSelected = false;   // the "Advanced" button lit, and amber
        bool fieldsEnabled = false;      // the advanced fields
        bool optionExists = false;       // the bypass-option field and its column
        bool optionVisible = false;
        bool bypassVisible = false;
        bool bypassSelected = false;     // the "Bypass" button lit, and amber
        AvocetTabbedPage::Tone tab = AvocetTabbedPage::TONE_PLAIN;   // amber while the relay bypass is on
    };

    static Look Evaluate(const Words& words);
    static bool OptionExists(int32_t word58) { return word58 < OPTION_LIMIT; }
    // The input lamp of a board from its lock word (0 n/a, 1 no lock, 2 lock, 3 freewheel), idle
    // while the link blocks all traffic.
    static UiColor InputLamp(int32_t board, int32_t lock, int32_t bypass, int32_t clockMaster, bool blocked,
                             UiColor idle);
    // The MADI input's channel text: "1-n" of the smaller of the channels present and available,
    // "N/A" for none.
    static std::string MadiRangeText(int32_t present, int32_t available);
};
