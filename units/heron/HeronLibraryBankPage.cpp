/*
 * Maps a preset kind from 0 to 6 to its file names. Both tables share one order, and the two
 * engine kinds repeat a name, as do the two meter kinds: 3 and 4 both give "_Heron_Pro.xml".
 */
#include "units/heron/HeronLibraryBankPage.h"

#include <iterator>

namespace {

constexpr const char* const kSuffixes[] = {
    "_Heron_Stm.xml", "_Heron_Sce.xml", "_Heron_Rou.xml", "_Heron_Pro.xml", "_Heron_Pro.xml", "_Heron_Met.xml",
    "_Heron_Met.xml",
};
constexpr const char* const kUnitFiles[] = {
    "Usr_Stm_0.xml", "Usr_Sce_0.xml", "Usr_Rou_0.xml", "Usr_Pro_0.xml", "Usr_Pro_0.xml", "Usr_Met_0.xml", "Usr_Met_0.xml",
};

}  // namespace

// A kind outside the table gives an empty string, never null.
const char* HeronLibraryBankPage::GetFileSuffix(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kSuffixes)) ? kSuffixes[kind] : "";
}

const char* HeronLibraryBankPage::GetUnitFileName(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kUnitFiles)) ? kUnitFiles[kind] : "";
}
