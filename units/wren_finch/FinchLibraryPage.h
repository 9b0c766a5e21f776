#pragma once
#include "units/sysex_common/SysExLibraryPage.h"

// The Finch's "Library" page is the System-Exclusive unit library in the whole-bank design with
// the Finch's bank files and automatic-info setting.
class FinchLibraryPage {
public:
    static constexpr int32_t TAB_X = 412;
    static const SysExBankFileRecord& BankFiles();
    static const SysExLibraryBasePage::WholeBank& Pages();
};
