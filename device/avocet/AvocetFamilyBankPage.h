#pragma once
#include "device/avocet/AvocetLibraryBankPage.h"

#include <array>
#include <string>

// The bank page of a unit family: its files in "<Family> Presets", named "NAME_<Family>_<Tag>.xml"
// by the tag of the preset kind, and the unit's user-bank files "Usr_<Tag>_0.xml". The four-engine
// units' tags: "Stm" (system), "Sce" (scene), "Rou" (routing), "Pro" (processing engines) and "Met"
// (metering engines).
class AvocetFamilyBankPage : public AvocetLibraryBankPage {
public:
    static constexpr int KINDS = 7;   // system, scene, routing, engines 1..4
    using Tags = std::array<const char*, KINDS>;   // null past the family's kinds

    explicit AvocetFamilyBankPage(const char* family);
    AvocetFamilyBankPage(const char* family, const Tags& tags);
    // A family whose file tags differ from the unit's ("_<Family>_<fileTag>.xml", "Usr_<unitTag>_0.xml").
    AvocetFamilyBankPage(const char* family, const Tags& fileTags, const Tags& unitTags);

    const char* GetFolderName() override { return m_folder.c_str(); }
    // "" past the kinds.
    const char* GetFileSuffix(int kind) override;
    const char* GetUnitFileName(int kind) override;

private:
    std::string m_folder;
    std::array<std::string, KINDS> m_suffixes;
    std::array<std::string, KINDS> m_unitFiles;
};
