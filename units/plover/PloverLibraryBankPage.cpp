/*
 * Gives the bank page its file names by preset kind, through two tables that share one index.
 */
#include "units/plover/PloverLibraryBankPage.h"

#include <iterator>

namespace {

// Both engine kinds (3, 4) share one suffix, as do both meter kinds (5, 6); keep the order equal
// to kUnitFiles.
constexpr const char* const kSuffixes[] = {
    "_Plover_Stm.xml", "_Plover_Sce.xml", "_Plover_Rou.xml", "_Plover_Pro.xml", "_Plover_Pro.xml", "_Plover_Met.xml",
    "_Plover_Met.xml",
};
constexpr const char* const kUnitFiles[] = {
    "Usr_Stm_0.xml", "Usr_Sce_0.xml", "Usr_Rou_0.xml", "Usr_Pro_0.xml", "Usr_Pro_0.xml", "Usr_Met_0.xml", "Usr_Met_0.xml",
};

}  // namespace

const char* PloverLibraryBankPage::GetFileSuffix(int kind)
{
    // Kind -1 or 7 gives an empty string, not a null pointer.
    return kind >= 0 && kind < static_cast<int>(std::size(kSuffixes)) ? kSuffixes[kind] : "";
}

const char* PloverLibraryBankPage::GetUnitFileName(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kUnitFiles)) ? kUnitFiles[kind] : "";
}
