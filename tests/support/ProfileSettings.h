/*
 * Passes each settings call on to a ProfileFile that it owns, so code written against
 * SettingsAccess can run on a real file. Values and results go through unchanged, apart from a
 * null string default.
 */
#pragma once
#include "platform/posix/ProfileFile.h"
#include "shell/SettingsAccess.h"

#include <string>
#include <utility>

// The settings file behind the interface the root reads it through, as the host gives it.
class ProfileSettings : public SettingsAccess {
public:
    explicit ProfileSettings(std::string path) : m_file(std::move(path)) {}
    std::string ReadSettingString(const char* section, const char* key, const char* def) override
    {
        // A null `def` is replaced by an empty string before it reaches the file object.
        return m_file.ReadString(section, key, def ? def : "");
    }
    int32_t ReadSettingInt(const char* section, const char* key, int32_t def) override
    {
        return m_file.ReadInt(section, key, def);
    }
    int16_t ReadSettingShort(const char* section, const char* key, int16_t def) override
    {
        return m_file.ReadShort(section, key, def);
    }
    bool WriteSettingString(const char* section, const char* key, const char* text) override
    {
        return m_file.WriteString(section, key, text);
    }
    bool WriteSettingInt(const char* section, const char* key, int32_t value) override
    {
        return m_file.WriteInt(section, key, value);
    }
    // Hands back the file's own result, so a caller can tell whether the flush succeeded.
    bool FlushSettings() override { return m_file.Flush(); }

private:
    ProfileFile m_file;
};
