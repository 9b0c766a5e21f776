#pragma once
#include "comm/sync/BankInfo.h"
#include "comm/sync/PresetHeader.h"

#include <string>
#include <vector>

class SyncBaseTask;

// What the System-Exclusive unit library's bank and preset lists show, read from the task's
// directory through its locked queries: the rows, which one is selected, and the row texts.
// Banks below 32 are factory banks, 32 and above user banks. UI thread.
class SysExLibraryLists {
public:
    static constexpr int FACTORY_BANKS = 32;
    static constexpr const char* EMPTY_ROW = "<Empty>";

    enum class Mode { RECALL, STORE, DELETE };

    // Which banks a list takes: factory banks, user banks with a reported preset, every user bank.
    struct Take {
        bool factory = false;
        bool user = false;
        bool all = false;
    };
    // An empty `rows` is the one "<Empty>" row.
    struct BankFill {
        std::vector<BankInfo> rows;
        int selection = -1;
    };
    // A placeholder row (an empty slot of the Store page) has its used flag clear.
    struct PresetFill {
        std::vector<PresetHeader> rows;
        int selection = -1;
    };

    // Recall: the Factory tab's factory banks or the User tab's every user bank; Store every user
    // bank; Delete the user banks with a reported preset.
    static Take TakeFor(Mode mode, bool factoryTab);
    static BankFill FillBanks(SyncBaseTask& task, int type, Take take, int selectedBank);
    // The presets of `bank` (null: none) within its first `shownSlots` slots (0: every slot of its
    // count). Recall and Delete list the reported presets; Store lists every slot shown.
    static PresetFill FillPresets(Mode mode, SyncBaseTask& task, int type, const BankInfo* bank, int selectedPreset,
                                  int shownSlots);

    // "F1:" for bank 0 ... "F32:", then "U1:" for bank 32 and on.
    static std::string BankLabel(int bank);
    // The slot of a preset number, 1..128.
    static int SlotOf(int presetNumber);
    // The bank and slot of a preset number for the lists that show whole banks: "205" for slot 5 of
    // factory bank 2, "U03" for slot 3 of a user bank, "C07" for slot 7 of bank 64 and on.
    static std::string BankSlotLabel(int presetNumber);
};
