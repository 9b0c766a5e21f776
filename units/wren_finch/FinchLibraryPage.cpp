/*
 * Supplies the constants that fit the shared whole-bank library page to the Finch: its bank file
 * naming, control ids and automatic-info parameter.
 */
#include "units/wren_finch/FinchLibraryPage.h"

#include "units/wren_finch/FinchFamily.h"

namespace {

constexpr SysExBankFileRecord BANK_FILES = {
    .folder = "Finch Presets",
    .suffixes = {nullptr, "_Finch.syx"},
    .bankToFile = "Finch bank to file copy",
    .fileToBank = "File to Finch bank copy",
    .engineOnly = true,
};

constexpr int32_t AUTO_INFO_ID = 12;

// Ids 1007 to 1010 and 1012 belong to FinchSearchPage's controls and have to stay free here.
constexpr SysExLibraryBasePage::WholeBank PAGES = {
    .recallId = 1003,
    .storeId = 1004,
    .deleteId = 1005,
    .sliderId = 1006,
    .bankTabId = 1011,
    .nameWidth = 110,
    .wideNameWidth = 185,
    .autoInfoGroup = FinchFamily::UTIL_GROUP,
    .autoInfoId = AUTO_INFO_ID,
};

}  // namespace

const SysExBankFileRecord& FinchLibraryPage::BankFiles()
{
    return BANK_FILES;
}

const SysExLibraryBasePage::WholeBank& FinchLibraryPage::Pages()
{
    return PAGES;
}
