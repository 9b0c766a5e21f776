/*
 * Filters the preset directory by bank, category word and text into one list of rows, and works
 * out which row is selected. Run folds the search text once, then walks the banks and their
 * presets in order and folds each name and comment for the comparison.
 */
#include "units/wren_finch/FinchPresetSearch.h"

#include "comm/sync/BankInfo.h"
#include "comm/sync/SyncBaseTask.h"
#include "units/sysex_common/SysExLibraryLists.h"
#include "units/wren_finch/FinchWizardFilter.h"

std::string FinchPresetSearch::Fold(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool FinchPresetSearch::IsActive(const std::string& text)
{
    return text.find_first_not_of(' ') != std::string::npos;
}

std::string FinchPresetSearch::CountText(size_t rows)
{
    return rows == 1 ? "Found 1 preset" : "Found " + std::to_string(rows) + " presets";
}

FinchPresetSearch::Result FinchPresetSearch::Run(SyncBaseTask& task, int type, const Settings& settings, int remembered)
{
    Result result;
    const bool textActive = IsActive(settings.text);
    const std::string text = textActive ? Fold(settings.text) : std::string();
    // Added to a local copy, so the settings keep only what the user chose.
    const uint32_t filter = settings.filter | FinchWizardFilter::VALID;
    BankInfo bank;
    PresetHeader header;
    // Banks are listed by position, but their presets are fetched by bank number. Each loop ends
    // at the first query that fails.
    for (int position = 0; task.CopyBankInfo(type, position, bank); ++position) {
        if (bank.GetNumber() >= SysExLibraryLists::FACTORY_BANKS && !settings.showUser)
            continue;
        for (int index = 0; task.GetPresetHeader(type, bank.GetNumber(), index, header); ++index) {
            if (!FinchWizardFilter::Passes(header.GetCategoryWord(), filter))
                continue;
            // The text is not trimmed: " hall" finds "Big Hall" but not "Hall".
            if (textActive && Fold(header.GetName()).find(text) == std::string::npos
                && Fold(header.GetInfo()).find(text) == std::string::npos)
                continue;
            // Read before the push, so the size is the index this row is about to get.
            if (remembered != 0 && header.GetNumber() == remembered)
                result.selection = static_cast<int>(result.rows.size());
            result.rows.push_back(header);
        }
    }
    if (result.selection < 0 && !result.rows.empty())
        result.selection = 0;
    return result;
}
