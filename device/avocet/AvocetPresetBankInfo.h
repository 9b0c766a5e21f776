#pragma once
#include "device/avocet/AvocetBankInfo.h"
#include "device/avocet/AvocetPresetHeader.h"

#include <vector>

// A bank with its presets, as a task's directory keeps it: headers in preset-number order.
struct AvocetPresetBankInfo {
    AvocetBankInfo m_bank;
    std::vector<AvocetPresetHeader> m_headers;

    // Replaces the header of the same preset number or inserts it in order.
    void PutHeader(const AvocetPresetHeader& header);
};
