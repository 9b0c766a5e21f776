#pragma once
#include "units/sysex_common/SysExLibraryPage.h"

// The Wren's "Library" page is the System-Exclusive unit library with the Wren's bank files.
class WrenLibraryPage {
public:
    static const SysExBankFileRecord& BankFiles();
};
