#pragma once
#include "device/avocet/AvocetFamilyBankPage.h"

// The Heron's bank page: "Heron Presets", "_Heron_Stm.xml" ...
class HeronLibraryBankPage : public AvocetFamilyBankPage {
public:
    HeronLibraryBankPage() : AvocetFamilyBankPage("Heron") {}
};
