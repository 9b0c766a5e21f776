#pragma once
#include "device/avocet/AvocetLibraryBankPage.h"

// The Plover's names on the shared bank page: the bank-file folder, the file endings by preset
// type 0..6 and the unit's user-bank files.
class PloverLibraryBankPage : public AvocetLibraryBankPage {
public:
    const char* GetFolderName() override { return "Plover Presets"; }
    const char* GetFileSuffix(int kind) override;
    const char* GetUnitFileName(int kind) override;
};
