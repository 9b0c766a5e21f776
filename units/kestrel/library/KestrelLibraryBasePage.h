#pragma once
#include "device/avocet/AvocetPresetPage.h"
#include "units/kestrel/library/DeviceHelpPage.h"

#include <cstdint>

// A Kestrel preset page (Recall, Store, Delete): the shared preset flows with the Kestrel's words
// and its five type buttons (Studio, Project, Routing, Engine, M2) in a column at (7, 7); the Recall
// page's "?" tab shows the data hierarchy in the lists' place. On the Store and Delete pages
// "Studio" is inactive while the unit's studio set-up is switched off (system 1 at 0 or less); a
// Studio type shown then gives way to Project. A Studio recall refused at 96 kHz names each
// speaker set the preset's configuration does not fit. UI thread only.
class KestrelLibraryBasePage : public AvocetPresetPage {
public:
    static constexpr int32_t ID_HELP = 1015;        // the "?" tab
    static constexpr int32_t STUDIO_ENABLE = 1;     // system word: the studio set-up is switched on
    static constexpr int STUDIO_TYPE = 0, PROJECT_TYPE = 1;
    static const AvocetPresetWords WORDS;
    static const TypeColumn COLUMN;

    KestrelLibraryBasePage();

    bool CreateLayout() override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // Stores the type as the device's library preset type and marks the buttons; no engine is
    // selected.
    void SetPresetType(int type) override;
    // Store and Delete pages: follows system 1 ("Enable"): when forced or the lock came or went, the
    // "Studio" button takes the page colour and is active, or is plain and inactive; while locked a
    // Studio type shown becomes Project.
    void UpdateStudioLock(bool force);
    bool IsStudioLocked() const { return m_studioLocked; }
    DeviceHelpPage& GetHelpPage() { return m_help; }

private:
    // Shows the data hierarchy in the lists' place, or the lists again.
    void ShowHelp(bool on);

    DeviceHelpPage m_help;
    bool m_studioLocked = false;
    bool m_lockSeen = false;
};
