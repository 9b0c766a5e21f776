#pragma once
#include "comm/sync/BankInfo.h"
#include "mainframe/AlgoFilterSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The engine library's search: its settings (kept by the frame device ball for the page) and the
// walk over the directory. Pure; UI thread in practice.
class LibrarySearch {
public:
    static constexpr int ALGORITHMS = 50;

    struct Settings {
        AlgoFilterSet::Flags algorithms;              // 1 = listed
        std::string text;
        uint32_t wizard = 0;                          // bit 31 clear: no wizard filter
        bool showFactory = true;
        bool showUser = true;
        Settings() { algorithms.fill(1); }
    };

    // Upper-cased search text, or empty when it holds nothing but spaces (no name test).
    static std::string NameKey(const std::string& text);
    static bool Passes(const PresetHeader& preset, const Settings& settings, const std::string& nameKey);
    // The Search tab's texts: the result count, the algorithm filter, the wizard heading and five
    // label/value rows (format and the kind's four groups).
    struct Summary {
        std::string count, algorithms, wizard;
        std::array<std::string, 5> labels, values;
    };
    static Summary Summarise(const Settings& settings, int results);
    // Every preset of `banks` (with their headers, in directory order) that passes.
    static std::vector<PresetHeader> Run(const std::vector<BankInfo>& banks, const Settings& settings);
};
