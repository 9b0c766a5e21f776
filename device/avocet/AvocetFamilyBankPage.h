#pragma once
#include "device/avocet/AvocetLibraryBankPage.h"

#include <array>
#include <string>

// The bank page of a four-engine unit family: its files in "<Family> Presets", named
// "NAME_<Family>_Stm.xml" (system), "_Sce" (scene), "_Rou" (routing), "_Pro" (processing engines)
// and "_Met" (metering engines), and the unit's user-bank files "Usr_Stm_0.xml" and so on.
class AvocetFamilyBankPage : public AvocetLibraryBankPage {
public:
    static constexpr int KINDS = 7;   // system, scene, routing, engines 1..4

    explicit AvocetFamilyBankPage(const char* family);

    const char* GetFolderName() override { return m_folder.c_str(); }
    // "" past the kinds.
    const char* GetFileSuffix(int kind) override;
    const char* GetUnitFileName(int kind) override;

private:
    std::string m_folder;
    std::array<std::string, KINDS> m_suffixes;
};
