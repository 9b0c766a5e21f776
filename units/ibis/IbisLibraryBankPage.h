#pragma once
#include "device/avocet/AvocetFamilyBankPage.h"

// The Ibis's bank page: "Ibis Presets", "_Ibis_Sys.xml", "_Ibis_Sce.xml", "_Ibis_Rou.xml" and
// "_Ibis_Rev.xml" for the three reverb engines; the unit's files "Usr_Sys_0.xml" and so on.
class IbisLibraryBankPage : public AvocetFamilyBankPage {
public:
    IbisLibraryBankPage() : AvocetFamilyBankPage("Ibis", {"Sys", "Sce", "Rou", "Rev", "Rev", "Rev", nullptr}) {}
};
