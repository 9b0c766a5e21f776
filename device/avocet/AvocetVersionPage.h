#pragma once
#include "device/VersionInfoFetch.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The "Version" setup page of a newer unit: the software versions of the application, the unit and
// its DSPs against the latest ones of the version-info file, the conflict and new-software notes,
// the table-version rows and "Reset to Defaults". The family gives its name (title, key of its
// line in the file, texts), the table versions this program speaks and its DSP words. UI thread.
class AvocetVersionPage : public FlipPageBall {
public:
    enum : int32_t { ID_UPDATE_INFO = 1000, ID_RESET = 1001 };
    enum Row : int32_t { ROW_SERIAL, ROW_APP, ROW_UNIT, ROW_DSP1, ROW_DSP2, ROW_CONTROL, ROW_STATUS, ROWS };
    static constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
    static constexpr int32_t P_CONTROL_LAYOUT = 0, P_STATUS_LAYOUT = 2000, P_RESET = 2001;
    static constexpr int32_t P_SERIAL = 2003, P_UNIT_VERSION = 2004, P_UNIT_BUILD = 2005;
    // The reset question and its answer of the units whose reset keeps the user presets.
    static constexpr const char* PRESETS_KEPT_QUESTION =
        "Immediate Reset of\nSystem, Studio and Project settings,\nonly preserving User Presets?\n\n"
        "Note: Network settings might need\nre-entering.";
    static constexpr const char* PRESETS_KEPT_DONE =
        "This device has been reset to\nfactory defaults.\n\nPlease reboot hardware before\ncontinuing.";

    struct Words {
        const char* family;              // "Heron"
        uint32_t control, status;        // the table versions this program speaks
        int32_t dsp[2][2];               // each DSP row's version and build word
        bool secondDspDevelopOnly;       // the second DSP row shows in the develop mode alone
        int32_t statusIds = 0;           // the status words (2000, 2001, 2003..2005) lie this far on
        // The panel at (panelX, panelY), as wide as the page less `panelWidthLess`, as high as it less 20.
        int32_t panelX = 10, panelY = 10, panelWidthLess = 20;
        int32_t frameWidth = 0;          // the table-version rows' unit values; 0: to the panel's edge
        bool resetNotes = false;         // "Reset Unit to Factory Defaults," and "preserving User Presets"
        const char* resetQuestion = "Reset to defaults?";
        const char* resetDone = "Reset to defaults.\nPlease reboot the device.";
    };

    explicit AvocetVersionPage(const Words& words) : m_words(words) {}
    ~AvocetVersionPage() override;
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    // The latest versions and the date of the family's line in the version-info file.
    void ReadVersionInfo();
    void UpdateVersionTexts();
    // Amber while the unit's link blocks all traffic, plain otherwise.
    void UpdateTabColor();

    StaticBall& Value(Row row) { return m_values[row]; }
    StaticBall& Label(Row row) { return m_labels[row]; }
    StaticBall& Frame(Row row) { return m_frames[row]; }
    StaticBall& Note(Row row) { return m_notes[row]; }
    StaticBall& ConflictLine(int line) { return m_conflict[size_t(line) % m_conflict.size()]; }
    StaticBall& NewSoftwareLine(int line) { return m_newSoftware[size_t(line) % m_newSoftware.size()]; }
    StaticBall& Latest() { return m_latest; }
    StaticBall& ResetNote(int line) { return m_resetNotes[size_t(line) % m_resetNotes.size()]; }
    ButtonBall& UpdateInfoButton() { return m_update; }
    ButtonBall& ResetButton() { return m_reset; }
    DialogBall& Dialog() { return m_dialog; }
    uint32_t LatestApplication() const { return m_latestApplication; }
    uint32_t LatestUnit() const { return m_latestUnit; }
    uint32_t LatestDsp() const { return m_latestDsp; }
    // Waits until the version-info download has ended; the next tick takes up its result. For tests.
    void WaitForDownload();

private:
    uint32_t OwnVersion() const;
    int32_t Word(int32_t id);
    // The family's id of status word `id` (2000 and on); control words keep theirs.
    int32_t StatusId(int32_t id) const { return id + m_words.statusIds; }

    const Words& m_words;
    uint32_t m_latestApplication = 0, m_latestUnit = 0, m_latestDsp = 0;
    int32_t m_pending = 0;
    DialogBall m_dialog;
    PanelBall m_panel;
    StaticBall m_title;
    std::array<StaticBall, ROWS> m_labels, m_values, m_frames, m_notes;
    std::array<StaticBall, 4> m_conflict;      // title, the two alternative second lines' one, two more
    std::array<StaticBall, 4> m_newSoftware;   // title and three lines
    StaticBall m_latestLabel, m_latest;
    ButtonBall m_update, m_reset;
    std::array<StaticBall, 2> m_resetNotes;   // the page's own children, shown with Words::resetNotes
    std::array<ParamLink, 2> m_layoutLinks;   // 0 and 2000
    ParamLink m_resetLink;
    int32_t m_tone = -1;
    VersionInfoFetch m_fetch;   // last: joined before the members its job uses go
};
