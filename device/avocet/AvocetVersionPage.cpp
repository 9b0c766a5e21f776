/*
 * Builds the Version page once and afterwards changes only texts, colours and visibility.
 * ReadVersionInfo stores the latest versions, and UpdateVersionTexts hands them to
 * AvocetVersionTexts::Compute together with the unit's words, so the file has to be read before
 * the texts are made. That pair runs when the page becomes active and when a download has ended; a
 * changed table-version word renews the texts alone. The reset and the download share one dialog,
 * and m_pending tells whether a Yes belongs to the reset question.
 */
#include "device/avocet/AvocetVersionPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/avocet/AvocetVersionInfo.h"
#include "device/avocet/AvocetVersionTexts.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <cstdio>
#include <string>

namespace {

using Version = AvocetVersionPage;

// The rows are fitted to the six-strip window, whose pages are about 315 pixels high.
constexpr int32_t ROW_STEP = 22;
// Row 0 lies at 34 and row 4 at 122; RowY(ROWS) gives 188, the date line just below the last row.
constexpr int32_t RowY(int32_t row) { return 34 + ROW_STEP * row; }

struct RowText {
    const char* label;
    const char* value;
};
// Indexed by Row, so the order must follow that enum. The values are only what shows until the
// first update.
constexpr RowText kRows[Version::ROWS] = {
    {"Frame Serial Number:", ""},       {"Hv Helm SW Version:", ""},    {"Frame SW Version:", "0.00.00 - 0000"},
    {"DSP SW Version:", "0.00.00 - 0000"}, {"DSP2 SW Version:", "0.00.00 - 0000"},
    {"HvControl Version:", "N/A"},      {"HvStatus Version:", "N/A"},
};
// The empty second entry is filled by UpdateVersionTexts with the line Compute returns.
constexpr const char* kConflict[] = {
    "SW Version Conflict", "", "needs to be updated. Please check the Halvern", "website for the latest version.",
};
// The empty title is filled in CreatePage, because it contains the family's name.
constexpr const char* kNewSoftware[] = {
    "", "For the time being, you can go ahead and control the unit",
    "but not all functions may work as expected.", "Please check the Halvern website for the latest version.",
};

bool Develop()
{
    DeviceHost* host = DeviceHost::Get();
    return host && host->GetUtilityMode() == DeviceHost::UTILITY_DEVELOP;
}

// Null without a device, for a device of another kind or for a task of another type; callers then
// take every condition of the link as false.
AvocetUnitTask* UnitTask(UiBall* page)
{
    DeviceBaseBall* device = FindDeviceBall(page);
    return device && device->IsAvocetDevice() ? dynamic_cast<AvocetUnitTask*>(device->GetSyncTask()) : nullptr;
}

UiColor LookColor(AvocetVersionTexts::Look look)
{
    UiTheme* theme = UiTheme::Current();
    switch (look) {
    case AvocetVersionTexts::Look::YELLOW: return AvocetVersionTexts::YELLOW;
    case AvocetVersionTexts::Look::AMBER: return AvocetVersionTexts::AMBER;
    case AvocetVersionTexts::Look::NOTE: return theme ? theme->Color(COLOR_TEXT) : UiTheme::NO_COLOR;
    default: return UiTheme::NO_COLOR;
    }
}

// An empty text leaves the former one in the ball, while colour and visibility are set in any
// case.
void Apply(StaticBall& ball, bool shown, const std::string& text, AvocetVersionTexts::Look look)
{
    if (!text.empty())
        ball.SetText(text.c_str(), false);
    ball.SetColor(LookColor(look));
    ball.SetVisible(shown);
}

}  // namespace

// The download is joined first, while the members its job uses still exist. The dialog and the
// links are then released before their owners are destroyed.
AvocetVersionPage::~AvocetVersionPage()
{
    m_fetch.Wait();
    m_dialog.Detach();
    for (ParamLink& link : m_layoutLinks)
        link.Unbind();
    m_resetLink.Unbind();
}

bool AvocetVersionPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Version", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - m_words.panelWidthLess, ph = Height() - 20;
    // Each creation stands before `&& ok`, so one failure does not keep the later controls from
    // being made; it only turns the result false.
    ok = m_panel.Create(m_words.panelX, m_words.panelY, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    UiTheme* theme = UiTheme::Current();
    Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    ok = m_title.CreateText(10, 8, 200, 22, m_words.family, large, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    const bool develop = Develop();
    for (int32_t r = 0; r < ROWS; ++r) {
        const int32_t y = RowY(r);
        const char* label = r == ROW_DSP1 && develop ? "DSP1 SW Version:" : kRows[r].label;
        ok = m_labels[size_t(r)].CreateText(10, y, 140, 20, label, font, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
        ok = m_values[size_t(r)].CreateText(150, y, 100, 20, kRows[r].value, font, TEXT_RIGHT_LINE, COLOR_TEXT,
                                            &m_panel) && ok;
        // The default width runs from x = 260 to 10 pixels short of the panel's right edge.
        const int32_t frameWidth = m_words.frameWidth > 0 ? m_words.frameWidth : pw - 270;
        ok = m_frames[size_t(r)].CreateText(260, y, frameWidth, 20, "Frame: N/A", font, TEXT_LEFT_LINE, COLOR_TEXT,
                                            &m_panel) && ok;
        ok = m_notes[size_t(r)].CreateText(260, y, pw - 270, 20, "New version available", font, TEXT_LEFT_LINE,
                                           COLOR_TEXT, &m_panel) && ok;
        // Frame and note of a row share the same place. Only the two table-version rows use the
        // frame, and only the application, unit and first DSP rows use the note, so the two never
        // overlap on screen.
        m_frames[size_t(r)].SetVisible(r == ROW_CONTROL || r == ROW_STATUS);
        m_notes[size_t(r)].SetVisible(false);
    }
    if (DeviceHost* host = DeviceHost::Get())
        m_values[ROW_APP].SetText(host->GetApplicationVersion().c_str(), false);
    m_labels[ROW_DSP2].SetVisible(develop);
    m_values[ROW_DSP2].SetVisible(develop);
    // The blocks lie over the rows they replace.
    for (size_t i = 0; i < m_conflict.size(); ++i) {
        // The conflict title is at 122 and its lines at 140, 156 and 172, while the new-software
        // lines are 18 apart, from 122 to 176. Both blocks start hidden.
        const int32_t y = RowY(ROW_DSP2) + (i == 0 ? 0 : 18 + 16 * int32_t(i - 1));
        ok = m_conflict[i].CreateText(10, y, pw - 20, 16, kConflict[i], font, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
        ok = m_newSoftware[i].CreateText(10, RowY(ROW_DSP2) + 18 * int32_t(i), pw - 20, 16, kNewSoftware[i], font,
                                         TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
        m_conflict[i].SetVisible(false);
        m_newSoftware[i].SetVisible(false);
    }
    m_newSoftware[0].SetText(("New " + std::string(m_words.family) + " software is available").c_str(), false);
    ok = m_latestLabel.CreateText(10, RowY(ROWS), 140, 20, "Latest Info:", font, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_latest.CreateText(150, RowY(ROWS), 100, 20, "0000.00.00", font, TEXT_RIGHT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_update.Create(ID_UPDATE_INFO, nullptr, 10, ph - 60, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    m_update.SetTexts("Update", "Version", "Info");
    ok = m_reset.Create(ID_RESET, nullptr, pw - 90, ph - 60, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    m_reset.SetTexts("Reset to", "Defaults", nullptr);
    if (m_words.resetNotes) {
        Font* small = theme ? theme->GetFont(UiTheme::FONT_PLAIN_10) : nullptr;
        const char* notes[] = {"Reset Unit to Factory Defaults,", "preserving User Presets"};
        for (size_t i = 0; i < m_resetNotes.size(); ++i)
            ok = m_resetNotes[i].CreateText(Width() - 245, Height() - 73 + 13 * int32_t(i), 150, 12, notes[i], small,
                                            TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    }
    DeviceBaseBall* device = FindDeviceBall(this);
    ParamGroupBase* group = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const int32_t layouts[] = {P_CONTROL_LAYOUT, StatusId(P_STATUS_LAYOUT)};
    // The links' owners are what Notify sees as the sender: the page itself for the two layout
    // words, the reset button for the reset word. Without the parameter group they stay unbound.
    for (size_t i = 0; i < m_layoutLinks.size(); ++i) {
        m_layoutLinks[i].SetOwner(this);
        if (group)
            m_layoutLinks[i].Bind(group->GetParam(layouts[i]));
    }
    m_resetLink.SetOwner(&m_reset);
    if (group)
        m_resetLink.Bind(group->GetParam(StatusId(P_RESET)));
    if (!ok)
        SysLog::Write("ERROR: AvocetVersionPage::CreatePage(): the page could not be made");
    return ok;
}

// A missing device reads as 0, which callers cannot tell from a word that really is 0.
int32_t AvocetVersionPage::Word(int32_t id)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    return device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

uint32_t AvocetVersionPage::OwnVersion() const
{
    DeviceHost* host = DeviceHost::Get();
    int major = 0, minor = 0, patch = 0;
    // "2.4.07" packs to 131072 + 1024 + 7 = 132103. Parts that cannot be read stay 0.
    if (host)
        std::sscanf(host->GetApplicationVersion().c_str(), "%d.%d.%02d", &major, &minor, &patch);
    return AvocetVersionInfo::Pack(major, minor, patch);
}

void AvocetVersionPage::ReadVersionInfo()
{
    DeviceHost* host = DeviceHost::Get();
    const std::string path = host ? host->GetVersionInfoPath() : std::string();
    // Starts out empty, so without a path the versions of an earlier read are replaced by 0 and
    // the date by an empty text.
    AvocetVersionInfo::Info info;
    if (!path.empty())
        AvocetVersionInfo::ReadFile(path, m_words.family, info);
    m_latestApplication = info.application;
    m_latestUnit = info.unit;
    m_latestDsp = info.dsp;
    m_latest.SetText(info.latest.c_str(), true);
}

void AvocetVersionPage::UpdateVersionTexts()
{
    AvocetUnitTask* task = UnitTask(this);
    AvocetVersionTexts::Inputs in;
    in.family = m_words.family;
    in.expectedControl = m_words.control;
    in.expectedStatus = m_words.status;
    in.secondDspDevelopOnly = m_words.secondDspDevelopOnly;
    in.develop = Develop();
    // Without a unit task both conditions are false.
    in.conflict = task && task->IsVersionConflict();
    in.newerUnit = task && task->HasOlderTables();
    in.own = OwnVersion();
    in.latestApplication = m_latestApplication;
    in.latestUnit = m_latestUnit;
    in.latestDsp = m_latestDsp;
    in.control = uint32_t(Word(P_CONTROL_LAYOUT));
    in.status = uint32_t(Word(StatusId(P_STATUS_LAYOUT)));
    in.serial = uint32_t(Word(StatusId(P_SERIAL)));
    in.unitVersion = uint32_t(Word(StatusId(P_UNIT_VERSION)));
    in.unitBuild = uint32_t(Word(StatusId(P_UNIT_BUILD)));
    // The DSP words are used as the family gives them, without the shift that StatusId adds to the
    // status words.
    for (size_t i = 0; i < 2; ++i) {
        in.dspVersion[i] = uint32_t(Word(m_words.dsp[i][0]));
        in.dspBuild[i] = uint32_t(Word(m_words.dsp[i][1]));
    }
    const AvocetVersionTexts::Shown s = AvocetVersionTexts::Compute(in);
    if (DeviceHost* host = DeviceHost::Get())
        m_values[ROW_APP].SetText(host->GetApplicationVersion().c_str(), false);
    // In the order of Row. The application's entry is null because its value comes from the host
    // above and only its note from Compute.
    const AvocetVersionTexts::Row* rows[ROWS] = {&s.serial, nullptr, &s.unit, &s.dsp[0], &s.dsp[1], &s.control, &s.status};
    for (int32_t r = 0; r < ROWS; ++r) {
        if (!rows[r])
            continue;
        const AvocetVersionTexts::Row& row = *rows[r];
        m_labels[size_t(r)].SetVisible(row.shown);
        Apply(m_values[size_t(r)], row.shown, row.text, row.look);
        if (r == ROW_CONTROL || r == ROW_STATUS)
            Apply(m_frames[size_t(r)], row.shown && row.frameShown, row.frameText, row.look);
    }
    Apply(m_notes[ROW_APP], s.application.shown, s.application.text, s.application.look);
    Apply(m_notes[ROW_UNIT], s.unitNote.shown, s.unitNote.text, s.unitNote.look);
    Apply(m_notes[ROW_DSP1], s.dspNote.shown, s.dspNote.text, s.dspNote.look);
    m_conflict[1].SetText(s.conflictLine.c_str(), false);
    for (size_t i = 0; i < m_conflict.size(); ++i)
        m_conflict[i].SetVisible(s.conflict && (i != 1 || !s.conflictLine.empty()));
    for (StaticBall& line : m_newSoftware)
        line.SetVisible(s.newSoftware);
    Invalidate();
}

void AvocetVersionPage::UpdateTabColor()
{
    AvocetUnitTask* task = UnitTask(this);
    const int32_t tone = task && task->BlocksAllTraffic() ? AvocetTabbedPage::TONE_AMBER : AvocetTabbedPage::TONE_PLAIN;
    // m_tone starts at -1, which is no tone set here, so the first call always colours the tab and
    // later ones only on a change.
    if (tone == m_tone)
        return;
    m_tone = tone;
    AvocetTabbedPage::SetTone(*this, AvocetTabbedPage::Tone(tone));
}

void AvocetVersionPage::WaitForDownload()
{
    m_fetch.Wait();
}

bool AvocetVersionPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The page is shown by its own tab or with the pages above it.
    if (code == NOTIFY_PAGE_ACTIVE && argument && IsVisible()) {
        ReadVersionInfo();
        UpdateVersionTexts();
        m_reset.SetSelected(Word(StatusId(P_RESET)) != 0);
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_PARAM_CHANGED && (sender == this || sender == &m_reset)) {
        // A layout word can change both the link's state and the rows, so tab and texts follow;
        // the reset word concerns only its button.
        if (sender == this) {
            UpdateTabColor();
            UpdateVersionTexts();
        } else {
            m_reset.SetSelected(Word(StatusId(P_RESET)) != 0);
        }
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        if (sender == &m_update) {
            m_fetch.Start(m_dialog, this);
            return true;
        }
        if (sender == &m_reset) {
            // Marks the open question as the reset's, so that a Yes is acted on below.
            m_pending = ID_RESET;
            m_dialog.Printf("%s", m_words.resetQuestion);
            m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
            return true;
        }
        const int32_t answer = sender->GetId();
        const bool dialogButton =
            answer == DialogBall::ID_OK || answer == DialogBall::ID_YES || answer == DialogBall::ID_NO;
        // The ids count as answers only while the dialog is attached; otherwise the press goes on
        // to the base class.
        if (dialogButton && m_dialog.GetParent()) {
            const bool reset = m_pending == ID_RESET && answer == DialogBall::ID_YES;
            // Cleared before the closing message opens in the same dialog, so its OK merely closes
            // it and cannot reset again.
            m_pending = 0;
            m_dialog.Detach();
            if (reset) {
                if (DeviceBaseBall* device = FindDeviceBall(this))
                    device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, StatusId(P_RESET), 1);
                m_dialog.Printf("%s", m_words.resetDone);
                m_dialog.Show(this, false, DialogBall::ID_OK, 0);
            } else if (answer == DialogBall::ID_NO) {
                // A No takes back the button's selected look, as no reset was requested.
                m_reset.SetSelected(false);
            }
            Invalidate();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool AvocetVersionPage::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // The file is read again only once a download has ended, not on every tick.
    if (m_fetch.Finish(m_dialog, this)) {
        ReadVersionInfo();
        UpdateVersionTexts();
        changed = true;
    }
    // The base tick is called first in the expression; with `changed` in front, a finished
    // download would skip it.
    return FlipPageBall::Tick(count, now) || changed;
}
