#include "device/avocet/AvocetFamilyBankPage.h"

namespace {

constexpr const char* const kTags[AvocetFamilyBankPage::KINDS] = {"Stm", "Sce", "Rou", "Pro", "Pro", "Met", "Met"};
constexpr const char* const kUnitFiles[AvocetFamilyBankPage::KINDS] = {
    "Usr_Stm_0.xml", "Usr_Sce_0.xml", "Usr_Rou_0.xml", "Usr_Pro_0.xml", "Usr_Pro_0.xml", "Usr_Met_0.xml", "Usr_Met_0.xml",
};

}  // namespace

AvocetFamilyBankPage::AvocetFamilyBankPage(const char* family) : m_folder(std::string(family) + " Presets")
{
    for (int k = 0; k < KINDS; ++k)
        m_suffixes[static_cast<size_t>(k)] = std::string("_") + family + "_" + kTags[k] + ".xml";
}

const char* AvocetFamilyBankPage::GetFileSuffix(int kind)
{
    return kind >= 0 && kind < KINDS ? m_suffixes[static_cast<size_t>(kind)].c_str() : "";
}

const char* AvocetFamilyBankPage::GetUnitFileName(int kind)
{
    return kind >= 0 && kind < KINDS ? kUnitFiles[kind] : "";
}
