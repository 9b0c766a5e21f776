#pragma once
#include <cstdint>
#include <string>

// One preset of a bank directory. Preset n (1-based) lies in bank (n - 1) / 128.
class PresetHeader {
public:
    static constexpr size_t INFO_MAX = 999;

    PresetHeader() = default;
    PresetHeader(uint16_t number, const std::string& name) : m_name(name), m_number(number) {}

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The second text (the mainframe's info text), at most 999 characters.
    const std::string& GetInfo() const { return m_info; }
    void SetInfo(const std::string& info) { m_info = info.substr(0, INFO_MAX); }
    uint16_t GetNumber() const { return m_number; }
    void SetNumber(uint16_t number) { m_number = number; }
    // Index into a category filter (the mainframe's algorithm number of an engine preset).
    uint8_t GetCategory() const { return m_category; }
    void SetCategory(uint8_t category) { m_category = category; }
    // Non-zero when the slot holds a preset.
    uint8_t GetUsed() const { return m_used; }
    void SetUsed(uint8_t used) { m_used = used; }
    // A byte whose meaning the family fixes (0 for a new mainframe header).
    uint8_t GetExtra() const { return m_extra; }
    void SetExtra(uint8_t extra) { m_extra = extra; }
    // The 32-bit category word of the families' search (the mainframe's wizard categories).
    uint32_t GetCategoryWord() const { return m_categoryWord; }
    void SetCategoryWord(uint32_t word) { m_categoryWord = word; }

private:
    std::string m_name;
    std::string m_info;
    uint16_t m_number = 0;
    uint8_t m_category = 0;
    uint8_t m_used = 0;
    uint8_t m_extra = 0;
    uint32_t m_categoryWord = 0;
};
