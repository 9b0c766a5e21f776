#pragma once
#include "device/avocet/AvocetPresetPage.h"

#include <string>

// A Plover preset page (Recall, Store, Delete): the shared preset flows with the Plover's words and
// the name and comment ranges of each preset type in the unit's edit buffer.
class PloverLibraryBasePage : public AvocetPresetPage {
public:
    PloverLibraryBasePage();

    // The unit's current name, comment and the selected group's name; the selected preset's name,
    // algorithm and comment mark.
    void ShowPresetInfo() override;

    const std::string& GetCurrentName() const { return m_currentName; }
    const std::string& GetCurrentComment() const { return m_currentComment; }
    const std::string& GetCurrentGroup() const { return m_currentGroup; }

private:
    std::string m_currentName;
    std::string m_currentComment;
    std::string m_currentGroup;
};
