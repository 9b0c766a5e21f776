/*
 * Filters the preset directory by algorithm, wizard word and name, and words the result for
 * display. Run() turns the search text into a key once and gives it to Passes() with each preset,
 * so a preset has to get through every active test. Summarise() reads the same Settings but does
 * no searching: the caller hands it the number of results. Nothing is kept between calls.
 */
#include "mainframe/LibrarySearch.h"

#include "mainframe/WizardFilter.h"

#include <cctype>
#include <cstdio>

namespace {

std::string Upper(const std::string& text)
{
    std::string out = text;
    // toupper is undefined for negative values, which a plain char can hold, so each one goes
    // through unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string LibrarySearch::NameKey(const std::string& text)
{
    // This is also true of an empty string. Spaces around other text are kept and have to match: "
    // hall" becomes " HALL".
    if (text.find_first_not_of(' ') == std::string::npos)
        return {};
    return Upper(text);
}

bool LibrarySearch::Passes(const PresetHeader& preset, const Settings& settings, const std::string& nameKey)
{
    int algorithm = preset.GetCategory();
    if (algorithm >= ALGORITHMS || settings.algorithms[static_cast<size_t>(algorithm)] == 0)
        return false;
    // The sheet cannot untick an algorithm it does not list, so an active filter drops them.
    if (!AlgoFilterSet::IsOffered(algorithm) && !AlgoFilterSet::IsInactive(settings.algorithms))
        return false;
    // The factory and user switches count only while the wizard filter is active; without its
    // VALID bit both are ignored.
    if (settings.wizard & WizardFilter::VALID) {
        // Numbers start at 1, so taking 1 off keeps the last preset of a bank in that bank. Banks
        // 0 to 31 count as factory.
        bool factory = (preset.GetNumber() - 1) / BankInfo::PRESETS_PER_BANK < 32;
        if (factory ? !settings.showFactory : !settings.showUser)
            return false;
        if (!WizardFilter::Matches(settings.wizard, preset.GetCategoryWord()))
            return false;
    }
    if (!nameKey.empty() && Upper(preset.GetName()).find(nameKey) == std::string::npos)
        return false;
    return true;
}

std::vector<PresetHeader> LibrarySearch::Run(const std::vector<BankInfo>& banks, const Settings& settings)
{
    std::vector<PresetHeader> found;
    std::string key = NameKey(settings.text);
    for (const BankInfo& bank : banks)
        for (const PresetHeader& preset : bank.GetHeaders())
            if (Passes(preset, settings, key))
                found.push_back(preset);
    return found;
}

LibrarySearch::Summary LibrarySearch::Summarise(const Settings& settings, int results)
{
    Summary out;
    char text[64];
    if (results == 1)
        out.count = "Showing 1 preset";
    else {
        std::snprintf(text, sizeof text, "Showing %d presets", results);
        out.count = text;
    }
    int offered = static_cast<int>(AlgoFilterSet::DisplayOrder().size());
    int listed = AlgoFilterSet::ListedCount(settings.algorithms);
    if (AlgoFilterSet::IsInactive(settings.algorithms))
        out.algorithms = "Algo filter inactive";
    else {
        std::snprintf(text, sizeof text, "Showing %d of %d algos", listed, offered);
        out.algorithms = text;
    }
    uint32_t word = settings.wizard;
    if ((word & WizardFilter::VALID) == 0) {
        out.wizard = "Wizard filter inactive";
        // The labels and values stay empty here, so an inactive filter shows no rows.
        return out;
    }
    out.wizard = WizardFilter::Kind(word) != 0 ? "Film-Reverb Settings:" : "Music-Reverb Settings:";
    out.labels[0] = "Format:";
    // Only 1 and 2 name a format; with no bit or both bits set the row reads "All".
    uint32_t format = (word & WizardFilter::FORMAT_MASK) >> 24;
    out.values[0] = format == 1 ? "Mono/Stereo" : format == 2 ? "Multichannel" : "All";
    for (int group = 0; group < WizardFilter::GROUPS; ++group) {
        std::string heading;
        uint32_t mask = 0;
        // Item 0 gives the group's heading and its whole mask; the options with their single bits
        // start at item 1. A group without an item 0 leaves its row blank.
        if (!WizardFilter::GetGroupItem(word, group, 0, heading, mask))
            continue;
        size_t row = static_cast<size_t>(group) + 1;
        out.labels[row] = heading + ":";
        uint32_t set = word & mask;
        // No bit set and all bits set both mean that the group does not narrow the search.
        if (set == 0 || set == mask) {
            out.values[row] = "All";
            continue;
        }
        std::string item;
        uint32_t bit = 0;
        for (int i = 1; WizardFilter::GetGroupItem(word, group, i, item, bit); ++i) {
            if ((set & bit) == 0)
                continue;
            if (!out.values[row].empty())
                out.values[row] += " + ";
            out.values[row] += item;
        }
    }
    return out;
}
