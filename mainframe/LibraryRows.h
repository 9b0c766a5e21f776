#pragma once
#include "comm/sync/BankInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The texts of the frame library's list rows and the rule that picks the rows of a bank list.
// Banks 0..31 are factory banks (F1..F32), 32..63 user banks (U1..U32), 64 and up card banks (C1..).
// Pure functions; UI thread in practice.
class LibraryRows {
public:
    static constexpr int FACTORY_BANKS = 32;
    static constexpr int CARD_BANK = 64;
    static constexpr const char* EMPTY_ROW = "<Empty>";
    static constexpr const char* NO_CARD = "<No preset card present>";
    static constexpr const char* NO_FILES = "<No files found>";
    static constexpr const char* NEW_FILE = "<New file>";

    static std::string BankLabel(int bank);
    static std::string DecadeText(int decade);
    // The preset list's number column: "--" for preset 1, else the index's last digit.
    static std::string PresetNumberText(int number);
    // The search list's number column: "--" below 2, else "F02:00", "U03:14", "C01:05".
    static std::string SearchNumberText(int number);
    // The floppy list's text of an 11-character 8.3 directory entry: its first 8 characters.
    static std::string FloppyRowText(const char* entry11);
    // The file list's display name: the file name without its extension.
    static std::string DisplayName(const std::string& fileName);

    struct BankFill {
        std::vector<BankInfo> rows;   // empty means the list shows one null row
        int selected = -1;            // row of the selected bank, -1 when it is not listed
        bool cardSeen = false;
        bool ShowsNoCard(bool showUser) const { return showUser && !cardSeen; }
    };
    // The banks of `directory` (in its order) a bank list shows. `holdsNone` says that a bank
    // holds no preset; a factory bank whose category mask is set but lacks bit `category` is left out.
    static BankFill FillBanks(const std::vector<BankInfo>& directory, const std::function<bool(const BankInfo&)>& holdsNone,
                              bool showFactory, int category, bool showUser, bool includeEmptyUser, int selectedBank);

    enum Mode { RECALL, STORE, DELETE };
    struct PresetFill {
        std::vector<PresetHeader> rows;   // empty means one null row ("<Empty>")
        int selected = -1;                // -1: no row selected
    };
    // The preset list of decade `decade` of `bank` (its headers ascending). On the Recall page
    // `presetOne` (preset 1 when the directory holds it) heads every bank's list; the Store page
    // shows every index of the decade, an empty one as "<Empty>" with the number a store would use.
    static PresetFill FillPresets(Mode mode, const BankInfo& bank, int decade, int remembered, const PresetHeader* presetOne);
};
