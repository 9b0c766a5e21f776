#pragma once
#include "device/avocet/AvocetFamilyBankPage.h"

// The Plover's bank page: "Plover Presets", "_Plover_Stm.xml" ...
class PloverLibraryBankPage : public AvocetFamilyBankPage {
public:
    PloverLibraryBankPage() : AvocetFamilyBankPage("Plover") {}
};
