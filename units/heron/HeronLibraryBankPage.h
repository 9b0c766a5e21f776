#pragma once
#include "device/avocet/AvocetLibraryBankPage.h"

// The Heron's names on the shared bank page: the bank-file folder, the file endings by library
// kind 0..6 and the unit's user-bank files.
class HeronLibraryBankPage : public AvocetLibraryBankPage {
public:
    const char* GetFolderName() override { return "Heron Presets"; }
    const char* GetFileSuffix(int kind) override;
    const char* GetUnitFileName(int kind) override;
};
