/*
 * Holds the folder, file suffixes and copy captions for Wren bank files in one constant record,
 * returned by reference.
 */
#include "units/wren_finch/WrenLibraryPage.h"

namespace {

constexpr SysExBankFileRecord BANK_FILES = {
    .folder = "Wren Presets",
    .suffixes = {"_WrenS.syx", "_WrenE.syx"},
    .bankToFile = "Wren bank to file copy",
    .fileToBank = "File to Wren bank copy",
};

}  // namespace

const SysExBankFileRecord& WrenLibraryPage::BankFiles()
{
    return BANK_FILES;
}
