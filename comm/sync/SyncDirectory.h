#pragma once
#include <cstdint>
#include <span>
#include <vector>

class BankInfo;
class PresetHeader;
class SyncBaseTask;

// The locked queries of a synchronisation task's bank directory, over the family's GetBank, and
// the step rule the families share for it. Each query takes and releases the task's mutex; the
// family's handlers that fill the directory hold it during the task's pass.
//
// A category filter is a byte per category, non-zero = shown; a category past its end is not
// shown. An empty filter (no data) shows everything.
class SyncDirectory {
public:
    // The step rule over a list sorted by bank number: with step 0 the bank with that number; else
    // from the first bank whose number is not below `bank`, `step` entries along (one less when
    // moving forward from a bank whose number is above `bank`). Null outside the list.
    static const BankInfo* StepBank(const std::vector<BankInfo>& list, int bank, int step);

    // The index-th header (0-based, preset-number order) of the bank.
    static bool GetPresetHeader(SyncBaseTask& task, int type, int bank, int index, PresetHeader& out);
    // The header part of the bank `step` away from the one holding `number`.
    static bool GetBankInfo(SyncBaseTask& task, int type, int number, int step, BankInfo& out);
    // Preset `number` + `offset` (1-based; below 1 counts as 1): its bank's header part, and the
    // header when that preset exists.
    static bool GetPresetHeaderByNumber(SyncBaseTask& task, int type, int number, int offset, BankInfo& bankOut,
                                        PresetHeader& headerOut);
    // True when the bank does not exist, holds no preset, or none of its presets is shown.
    static bool IsBankFilteredOut(SyncBaseTask& task, int type, int bank, std::span<const uint8_t> filter);
    // In the bank of `first`, the presets numbered first .. first + count - 1: true when there
    // are none, or none is shown.
    static bool IsRangeFilteredOut(SyncBaseTask& task, int type, int first, int count, std::span<const uint8_t> filter);
    // The bank's preset count, or `fallback` when the bank is unknown.
    static int GetBankPresetCount(SyncBaseTask& task, int type, int bank, int fallback);

    static bool IsShown(const PresetHeader& header, std::span<const uint8_t> filter);
};
