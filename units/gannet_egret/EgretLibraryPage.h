#pragma once
#include "units/sysex_common/SysExLibraryPage.h"

// The Egret's "Library" page is the System-Exclusive unit library in the whole-bank design with
// the Egret's bank files and its automatic-info setting, which a button on the Store page switches.
class EgretLibraryPage {
public:
    static constexpr int32_t TAB_X = 412;
    static const SysExBankFileRecord& BankFiles();
    static const SysExLibraryBasePage::WholeBank& Pages();
};
