#pragma once
#include <cstdint>
#include <string>

// Reading and writing the program's settings, key by key within a section. The root ball writes
// each key at once through this; the owner of the settings file implements it. UI thread only.
class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;

    virtual std::string ReadSettingString(const char* section, const char* key, const char* def) = 0;
    // Parsed as a signed decimal; `def` when missing or not a number.
    virtual int32_t ReadSettingInt(const char* section, const char* key, int32_t def) = 0;
    // The 16-bit reader: `def` when missing; leading digits wrapped to 16 bits, 0 when there are none.
    virtual int16_t ReadSettingShort(const char* section, const char* key, int16_t def) = 0;
    // Null text deletes the key.
    virtual bool WriteSettingString(const char* section, const char* key, const char* text) = 0;
    virtual bool WriteSettingInt(const char* section, const char* key, int32_t value) = 0;
    virtual bool FlushSettings() = 0;
};
