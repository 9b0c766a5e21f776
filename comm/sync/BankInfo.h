#pragma once
#include "comm/sync/PresetHeader.h"

#include <cstdint>
#include <string>
#include <vector>

// One bank of a synchronisation task's directory: its header part (name, number, preset count,
// flag) and its preset headers, kept in ascending preset number.
//
// Copying takes the header part only: a copy handed to a page carries no presets (the pages ask
// for those one by one through the task's locked queries).
class BankInfo {
public:
    static constexpr int PRESETS_PER_BANK = 128;

    BankInfo() = default;
    BankInfo(uint16_t number, uint16_t count, const std::string& name = "")
        : m_name(name), m_number(number), m_presetCount(count) {}
    BankInfo(const BankInfo& other);
    BankInfo& operator=(const BankInfo& other);
    BankInfo(BankInfo&&) = default;
    BankInfo& operator=(BankInfo&&) = default;
    ~BankInfo() = default;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint16_t GetNumber() const { return m_number; }
    void SetNumber(uint16_t number) { m_number = number; }
    uint16_t GetPresetCount() const { return m_presetCount; }
    void SetPresetCount(uint16_t count) { m_presetCount = count; }
    // Family-specific (the mainframe's category mask of a factory engine bank).
    uint8_t GetFlag() const { return m_flag; }
    void SetFlag(uint8_t flag) { m_flag = flag; }

    const std::vector<PresetHeader>& GetHeaders() const { return m_headers; }
    // Replaces the header with the same number or inserts it in number order.
    void PutHeader(const PresetHeader& header);
    // False when there is no header with that number.
    bool RemoveHeader(uint16_t number);
    PresetHeader* FindHeader(uint16_t number);
    void ClearHeaders() { m_headers.clear(); }

private:
    std::string m_name;
    uint16_t m_number = 0;
    uint16_t m_presetCount = 0;
    uint8_t m_flag = 0;
    std::vector<PresetHeader> m_headers;   // ascending preset number
};
