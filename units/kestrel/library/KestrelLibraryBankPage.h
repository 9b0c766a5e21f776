#pragma once
#include "device/avocet/AvocetFamilyBankPage.h"

// The Kestrel's bank page: "Kestrel Presets", "_Kestrel_Stu.xml" (studio), "_Kestrel_Prj.xml",
// "_Kestrel_Rou.xml", "_Kestrel_Eng.xml" and "_Kestrel_Met.xml"; the unit's files "Usr_Sys_0.xml",
// "Usr_Sce_0.xml", "Usr_Rou_0.xml", "Usr_Inp_0.xml" and "Usr_Met_0.xml". Its five type buttons are
// the preset pages' (Studio, Project, Routing, Engine, M2); "Studio" is inactive while the unit's
// studio set-up is switched off (system 1 at 0 or less). UI thread only.
class KestrelLibraryBankPage : public AvocetFamilyBankPage {
public:
    static constexpr Tags FILE_TAGS = {"Stu", "Prj", "Rou", "Eng", "Eng", "Met", "Met"};
    static constexpr Tags UNIT_TAGS = {"Sys", "Sce", "Rou", "Inp", "Inp", "Met", "Met"};
    static const TypeColumn COLUMN;

    KestrelLibraryBankPage();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // On a change of the lock (or its first reading) "Studio" becomes active or inactive; while
    // locked a latched "Studio" gives way to Project, the lists refilled.
    void UpdateStudioLock();
    bool IsStudioLocked() const { return m_studioLocked; }

private:
    bool m_studioLocked = false;
    bool m_lockSeen = false;
};
