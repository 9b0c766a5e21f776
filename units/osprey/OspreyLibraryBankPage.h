#pragma once
#include "device/avocet/AvocetFamilyBankPage.h"

// The Osprey's bank page: "Osprey Presets", "_Osprey_Stm.xml" ... "_Osprey_Pro.xml" for both
// engines; the unit has no metering engines.
class OspreyLibraryBankPage : public AvocetFamilyBankPage {
public:
    static constexpr Tags TAGS = {"Stm", "Sce", "Rou", "Pro", "Pro", nullptr, nullptr};
    OspreyLibraryBankPage() : AvocetFamilyBankPage("Osprey", TAGS) {}
};
