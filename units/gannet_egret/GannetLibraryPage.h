#pragma once
#include "units/sysex_common/SysExLibraryPage.h"

// The Gannet's "Library" page is the System-Exclusive unit library with the Gannet's bank files.
class GannetLibraryPage {
public:
    static const SysExBankFileRecord& BankFiles();
};
