/*
 * Composes a family's preset folder and file names once, in the constructor, and hands them out by
 * preset kind; the shorter constructors delegate to the last one.
 */
#include "device/avocet/AvocetFamilyBankPage.h"

namespace {

constexpr AvocetFamilyBankPage::Tags kFourEngineTags = {"Stm", "Sce", "Rou", "Pro", "Pro", "Met", "Met"};

}  // namespace

AvocetFamilyBankPage::AvocetFamilyBankPage(const char* family) : AvocetFamilyBankPage(family, kFourEngineTags) {}

AvocetFamilyBankPage::AvocetFamilyBankPage(const char* family, const Tags& tags) : AvocetFamilyBankPage(family, tags, tags)
{
}

AvocetFamilyBankPage::AvocetFamilyBankPage(const char* family, const Tags& fileTags, const Tags& unitTags)
    : m_folder(std::string(family) + " Presets")
{
    for (size_t k = 0; k < fileTags.size(); ++k) {
        // Family "Heron" with tag "Pro" gives "_Heron_Pro.xml" and "Usr_Pro_0.xml". A null tag
        // leaves its name empty.
        if (fileTags[k])
            m_suffixes[k] = std::string("_") + family + "_" + fileTags[k] + ".xml";
        if (unitTags[k])
            m_unitFiles[k] = std::string("Usr_") + unitTags[k] + "_0.xml";
    }
}

const char* AvocetFamilyBankPage::GetFileSuffix(int kind)
{
    // The pointer refers to a string of this page, so it must not be used after the page is
    // destroyed.
    return kind >= 0 && kind < KINDS ? m_suffixes[static_cast<size_t>(kind)].c_str() : "";
}

const char* AvocetFamilyBankPage::GetUnitFileName(int kind)
{
    return kind >= 0 && kind < KINDS ? m_unitFiles[static_cast<size_t>(kind)].c_str() : "";
}
