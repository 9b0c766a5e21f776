/*
 * Keeps the folder, file suffixes and copy texts of the Gannet's bank files in one constant
 * record, returned by reference.
 */
#include "units/gannet_egret/GannetLibraryPage.h"

namespace {

constexpr SysExBankFileRecord BANK_FILES = {
    .folder = "Gannet Presets",
    .suffixes = {"_GannetS.syx", "_GannetE.syx"},
    .bankToFile = "Gannet bank to file copy",
    .fileToBank = "File to Gannet bank copy",
};

}  // namespace

const SysExBankFileRecord& GannetLibraryPage::BankFiles()
{
    return BANK_FILES;
}
