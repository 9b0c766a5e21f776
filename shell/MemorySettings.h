#pragma once
#include "shell/SettingsAccess.h"

#include <map>
#include <string>
#include <utility>

// Settings kept in memory only: for tests and for running without a settings file. Section and key
// names compare as given.
class MemorySettings : public SettingsAccess {
public:
    std::string ReadSettingString(const char* section, const char* key, const char* def) override;
    int32_t ReadSettingInt(const char* section, const char* key, int32_t def) override;
    int16_t ReadSettingShort(const char* section, const char* key, int16_t def) override;
    bool WriteSettingString(const char* section, const char* key, const char* text) override;
    bool WriteSettingInt(const char* section, const char* key, int32_t value) override;
    bool FlushSettings() override;

    bool Has(const char* section, const char* key) const;
    void Clear() { m_values.clear(); }
    int32_t WriteCount() const { return m_writes; }
    int32_t FlushCount() const { return m_flushes; }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    int32_t m_writes = 0;
    int32_t m_flushes = 0;
};
