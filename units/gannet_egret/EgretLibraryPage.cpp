/*
 * Supplies the two constant records that fit the shared library page to the Egret: one for its
 * bank files, one for the ids, widths and automatic-info setting of its whole-bank pages.
 */
#include "units/gannet_egret/EgretLibraryPage.h"

#include "units/gannet_egret/EgretFamily.h"

namespace {

constexpr SysExBankFileRecord BANK_FILES = {
    .folder = "Egret Presets",
    .suffixes = {nullptr, "_Egret.syx"},
    .bankToFile = "Egret bank to file copy",
    .fileToBank = "File to Egret bank copy",
    .engineOnly = true,
};

// This id belongs to the utility group, where EgretFamily::UtilRows limits it to 0 and 1.
constexpr int32_t AUTO_INFO_ID = 1;

constexpr SysExLibraryBasePage::WholeBank PAGES = {
    .recallId = 1002,
    .storeId = 1003,
    .deleteId = 1004,
    .sliderId = 1005,
    .bankTabId = 1007,
    .nameWidth = 155,
    .wideNameWidth = 230,
    .autoInfoGroup = EgretFamily::UTIL_GROUP,
    .autoInfoId = AUTO_INFO_ID,
    .autoInfoButton = true,
    .commentX = 172,
};

}  // namespace

const SysExBankFileRecord& EgretLibraryPage::BankFiles()
{
    return BANK_FILES;
}

const SysExLibraryBasePage::WholeBank& EgretLibraryPage::Pages()
{
    return PAGES;
}
