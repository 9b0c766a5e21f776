#pragma once
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetPresetHeader.h"

#include <cstdint>
#include <string>
#include <vector>

class AvocetPresetDirectory;

// What the library's three lists show, worked out from a copy of the task's directory: the rows,
// which one is selected, and the row texts. Pure; the list boxes hold the rows.
class AvocetLibraryLists {
public:
    enum class PageKind { RECALL, STORE, DELETE };

    // A bank or a group row; null is the "<Empty>" row of an empty list. `listedType`: the library
    // preset type the row is listed under (-1: the bank's own type), which names a user bank.
    struct BankRow {
        bool null = true;
        AvocetBankInfo bank;
        int group = 0;
        int listedType = -1;
    };
    struct PresetRow {
        bool null = true;
        AvocetPresetHeader header;
    };
    template <class Row>
    struct Rows {
        std::vector<Row> rows;
        int selection = -1;
    };
    struct GroupRows : Rows<BankRow> {
        int selectedGroup = -1;   // the group the device must now select; -1 unchanged
    };
    // Which banks a list takes: factory banks, user banks holding presets, every user bank.
    struct Take {
        bool factory = false;
        bool user = false;
        bool all = false;
    };

    // `type` is the directory's (the unit's) type; the rows are listed under `listedType` (-1: `type`).
    static Rows<BankRow> FillBanks(const AvocetPresetDirectory& directory, int type, Take take, int selectedBank,
                                   int listedType = -1);
    static GroupRows FillGroups(const AvocetPresetDirectory& directory, int type, Take take, int selectedGroup);
    // `groupRow` is the selected row of the group list (null or none: no bank).
    static Rows<PresetRow> FillPresets(PageKind kind, const AvocetPresetDirectory& directory, int type,
                                       const BankRow* groupRow, int selectedGroup, int selectedPreset);
    // The take of each page: Recall by its storage tab, Store every user group, Delete used user groups.
    static Take TakeFor(PageKind kind, bool factoryTab);

    // Row texts. `deviceType` picks the name rows; `firstType`/`thirdType` are the types of library
    // buttons 1 and 3 (Kestrel's user banks hold three or five presets of those types).
    static std::string BankRowText(const BankRow& row, int32_t deviceType, int firstType, int thirdType);
    static std::string GroupRowText(const BankRow& row);
    static std::string PresetRowText(const PresetRow& row, int rowIndex);
};
