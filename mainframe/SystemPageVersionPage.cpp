/*
 * Shows the frame's software versions and notes where they differ from the published ones.
 * ReadVersionInfo() gathers the published numbers and UpdateTexts() compares them with what the
 * device and host report; both run in that order, when the page becomes active and when a fetch
 * ends. The Update button starts the fetch, and Tick() asks whether it has finished. Versions are
 * held as major times 256 plus minor, so they compare as plain numbers.
 */
#include "mainframe/SystemPageVersionPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/DeviceType.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

constexpr uint8_t kSystem = 6;
constexpr int32_t kFirstGenerationController = 1;
constexpr int32_t kPergolaCard = 6;
constexpr int32_t kLatticeCard = 7;
constexpr int32_t kTrellisCard = 5;

struct RowPlace {
    const char* label;
    int32_t y, valueX, valueWidth;
    uint32_t flags;
};
// The order must be that of the Row enum, which indexes this table and the widget arrays alike.
// The two firmware rows have left-aligned values reaching past x 235, where the notes begin; the
// notes of these rows are not shown.
constexpr RowPlace kRows[SystemPage::VersionPage::ROWS] = {
    {"Frame Serial:", 45, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"Hv Helm SW Version:", 80, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"Frame SW Version:", 105, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"DSP SW Version:", 130, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"Ethernet SW Version:", 155, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"Lattice SW Version:", 190, 130, 80, DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
    {"SDI FW Version:", 215, 183, 75, TEXT_LEFT_LINE},
    {"Lattice FW Version:", 240, 183, 75, TEXT_LEFT_LINE},
};

struct Edition {
    const char* title;
    int firmwareRows;   // 0 never, 1 always, 2 from 2.07
    int ethernetWord;   // 1 always, 2 from 2.11, 3 from 4.33
};

// A type not listed gets an empty title and rules 0, so it shows no firmware rows and takes the
// Ethernet version from the device's software version.
Edition EditionOf(int32_t type)
{
    switch (type) {
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
        return {"Condor Ebony", 0, 3};
    case DEVICE_CONDOR_GEN2:
        return {"Condor Ebony GEN2", 0, 1};
    case DEVICE_KITE:
        return {"Kite", 2, 2};
    case DEVICE_KITE_GEN2:
        return {"Kite GEN2", 1, 1};
    case DEVICE_MERLIN:
        return {"Merlin", 2, 2};
    case DEVICE_MERLIN_GEN2:
        return {"Merlin GEN2", 1, 1};
    case DEVICE_CONDOR_ALT:
        return {"Condor Ivory", 0, 3};
    case DEVICE_CONDOR_ALT_GEN2:
        return {"Condor Ivory GEN2", 0, 1};
    default:
        return {"", 0, 0};
    }
}

bool FromVersion(int rule, int32_t major, int32_t minor)
{
    switch (rule) {
    case 1:
        return true;
    case 2:
        return major > 2 || (major == 2 && minor > 10);
    case 3:
        return major > 4 || (major == 4 && minor > 32);
    default:
        return false;
    }
}

// High byte major, low byte minor: 0x0105 and 0x020A give "1.05 / 2.10". The longest result, with
// all bytes 255, has 17 characters and fits the buffer.
std::string FirmwarePair(int32_t a, int32_t b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d / %d.%02d", (a >> 8) & 0xFF, a & 0xFF, (b >> 8) & 0xFF, b & 0xFF);
    return text;
}

}  // namespace

SystemPage::VersionPage::~VersionPage()
{
    // The fetch is started with m_dialog and this page, so both must outlive it.
    m_fetch.Wait();
}

bool SystemPage::VersionPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Version", tabX, tabY, SystemPage::TAB_STYLE, COLOR_FACE, rect, parent);
    const int32_t pw = Width() - 10, ph = Height() - 10;
    ok &= m_panel.Create(10, 10, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    UiTheme* theme = UiTheme::Current();
    Font* title = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    Font* small = theme ? theme->GetFont(UiTheme::FONT_PLAIN_9) : nullptr;
    ok &= m_title.CreateText(20, 10, pw - 40, 24, "Condor Ivory GEN2", title, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel);
    DeviceHost* host = DeviceHost::Get();
    for (size_t r = 0; r < ROWS; ++r) {
        const RowPlace& row = kRows[r];
        ok &= m_labels[r].CreateText(20, row.y, 110, 20, row.label, font, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel);
        const char* value = r == ROW_FRAME || r == ROW_DSP ? "0.00" : "";
        ok &= m_values[r].CreateText(row.valueX, row.y, row.valueWidth, 20, value, font, row.flags, COLOR_TEXT,
                                     &m_panel);
        // This note and the required one share the same place, so UpdateTexts() must not show
        // both.
        ok &= m_available[r].CreateText(235, row.y, pw - 245, 20, "New version available", font, TEXT_LEFT_LINE,
                                        COLOR_TEXT, &m_panel);
        m_available[r].SetVisible(false);
        ok &= m_required[r].CreateText(235, row.y, pw - 245, 20, "New version required", font, TEXT_LEFT_LINE,
                                       COLOR_TEXT, &m_panel);
        m_required[r].SetColor(REQUIRED_COLOR);
        m_required[r].SetVisible(false);
    }
    if (host)
        m_values[ROW_APP].SetText(host->GetApplicationVersion().c_str(), false);
    m_hasButton = !host || host->GetHardwareMode() != kFirstGenerationController;
    if (m_hasButton) {
        ok &= m_update.Create(ID_UPDATE, nullptr, 20, ph - 100, SKIN_LARGE, COLOR_INSET, &m_panel);
        m_update.SetTexts("Update", "Version", "Info");
    }
    ok &= m_latest.CreateText(235, ph - 75, pw - 245, 16, "Latest Info: 0000.00.00", small, TEXT_LEFT_LINE, COLOR_TEXT,
                              &m_panel);
    if (!ok)
        SysLog::Write("ERROR: VersionPage::CreatePage(): the page could not be made");
    return ok;
}

void SystemPage::VersionPage::ReadVersionInfo()
{
    // Starting over from Info() drops what an earlier file gave. Without a path or a device these
    // values stand.
    m_info = FrameVersionInfo::Info();
    DeviceHost* host = DeviceHost::Get();
    DeviceBaseBall* device = FindDeviceBall(this);
    const std::string path = host ? host->GetVersionInfoPath() : std::string();
    if (!path.empty() && device)
        FrameVersionInfo::ReadFile(path, device->GetDeviceType(), m_info);
    m_latest.SetText(FrameVersionInfo::LatestInfoText(m_info).c_str(), true);
}

void SystemPage::VersionPage::ShowNote(StaticBall& note, bool shown)
{
    note.SetVisible(shown);
}

void SystemPage::VersionPage::MarkUnreleased(StaticBall& note, bool visible)
{
    note.SetText("Unreleased version", false);
    note.SetColor(UNRELEASED_COLOR);
    note.SetVisible(visible);
}

void SystemPage::VersionPage::UpdateTexts()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    DeviceHost* host = DeviceHost::Get();
    const bool develop = host && host->GetUtilityMode() == DeviceHost::UTILITY_DEVELOP;
    // A missing device reads as 0, so the frame and DSP rows then show no notes.
    const auto value = [&](uint8_t group, int32_t id) { return device ? device->GetParamValue(kSystem, group, id) : 0; };

    m_values[ROW_SERIAL].SetText("N/A", false);   // the discovery reply carries no serial number here

    int32_t appMajor = 0, appMinor = 0;
    if (host)
        std::sscanf(host->GetApplicationVersion().c_str(), "%d.%d", &appMajor, &appMinor);
    // Version "4.33" becomes 4 * 256 + 33 = 1057, the packed form that m_info is compared in. A
    // text that cannot be parsed leaves 0.
    const int32_t app = ((appMajor & 0xFF) << 8) | (appMinor & 0xFF);
    StaticBall& appNote = m_available[ROW_APP];
    appNote.SetVisible(false);
    if (m_info.application != 0 && m_info.application > app) {
        // In develop mode the note may still carry the text and colour MarkUnreleased() gave it on
        // an earlier run.
        if (develop) {
            appNote.SetText("New version available", false);
            appNote.SetColor(UiTheme::NO_COLOR);
        }
        appNote.SetVisible(true);
    }
    if (develop && m_info.application != 0 && m_info.application < app)
        MarkUnreleased(appNote, true);

    const int32_t f = value(127, 64);
    const int32_t d = value(11, 27);
    // A mismatch between frame and DSP marks the older side: frame 0x0209 with DSP 0x020B marks
    // the frame, the reverse marks the DSP. Equal versions, or a 0 on either side, mark neither.
    m_required[ROW_FRAME].SetVisible(f > 0 && f < d && d > 0);
    m_required[ROW_DSP].SetVisible(f > d && d > 0);
    const auto published = [&](Row row, int32_t mine, int32_t offered) {
        StaticBall& note = m_available[row];
        // A required note wins over an available one in the same place, so the two required notes
        // must be settled before this runs.
        if (offered == 0 || m_required[row].IsVisible()) {
            note.SetVisible(false);
            return;
        }
        note.SetVisible(offered > mine && mine > 0);
        if (develop && offered > 0 && offered < mine)
            MarkUnreleased(note, true);
    };
    published(ROW_FRAME, f, m_info.frame);
    published(ROW_DSP, d, m_info.dsp);

    const int32_t type = device ? device->GetDeviceType() : DEVICE_UNKNOWN;
    const Edition edition = EditionOf(type);
    const int32_t major = (f >> 8) & 0xFF, minor = f & 0xFF;
    const bool firmwareRows = edition.firmwareRows == 1 || (edition.firmwareRows == 2 && (major > 2 || (major == 2 && minor > 6)));
    const bool ethernetWord = FromVersion(edition.ethernetWord, major, minor);
    m_values[ROW_FRAME].SetText(FrameVersionInfo::VersionText(f).c_str(), false);
    m_title.SetText(edition.title, false);
    m_values[ROW_DSP].SetText(FrameVersionInfo::VersionText(d).c_str(), false);

    // Hidden first and shown again below as the cards call for, since a card may have changed
    // since the last run.
    for (Row row : {ROW_CARD, ROW_SDI_FW, ROW_CARD_FW}) {
        m_labels[row].SetVisible(false);
        m_values[row].SetVisible(false);
    }
    m_available[ROW_CARD].SetVisible(false);
    // Group 11 is slot 0; the row needs a Pergola there that reports a non-zero firmware version.
    if (firmwareRows && value(11, 0) == kPergolaCard && value(11, 123) != 0) {
        m_labels[ROW_SDI_FW].SetVisible(true);
        m_values[ROW_SDI_FW].SetVisible(true);
        m_values[ROW_SDI_FW].SetText(FirmwarePair(value(11, 123), value(11, 125)).c_str(), false);
    }

    int32_t e = 0;
    // Frames that satisfy their edition's rule supply the Ethernet version as a parameter; a Kite
    // at 2.10 does not, so the device's software version is used.
    if (ethernetWord)
        e = value(127, 66);
    else if (device)
        e = ((device->GetSoftwareVersionMajor() & 0xFF) << 8) | (device->GetSoftwareVersionMinor() & 0xFF);
    m_values[ROW_ETHERNET].SetText(FrameVersionInfo::VersionText(e).c_str(), false);
    StaticBall& ethernetNote = m_available[ROW_ETHERNET];
    ethernetNote.SetVisible(m_info.ethernet > e);
    if (develop && m_info.ethernet > 0 && m_info.ethernet < e && e > 0)
        MarkUnreleased(ethernetNote, true);

    // Group 13 is slot 2, "Slot B" on the I/O tab. Lattice and Trellis share ROW_CARD, so each
    // branch sets the label as well; a version of 0 shows as "N/A".
    const int32_t card = value(13, 0);
    if (card == kLatticeCard) {
        const int32_t v = value(13, 102);
        m_labels[ROW_CARD].SetText("Lattice SW version:", false);
        m_labels[ROW_CARD].SetVisible(true);
        m_values[ROW_CARD].SetVisible(true);
        m_values[ROW_CARD].SetText(v ? FrameVersionInfo::VersionText(v).c_str() : "N/A", false);
        if (develop) {
            m_available[ROW_CARD].SetVisible(m_info.lattice > v);
            if (m_info.lattice != 0 && m_info.lattice < v)
                MarkUnreleased(m_available[ROW_CARD], false);
        }
        if (firmwareRows && value(13, 104) != 0) {
            m_labels[ROW_CARD_FW].SetVisible(true);
            m_values[ROW_CARD_FW].SetVisible(true);
            m_values[ROW_CARD_FW].SetText(FirmwarePair(value(13, 104), value(13, 106)).c_str(), false);
        }
    } else if (card == kTrellisCard) {
        const int32_t v = value(13, 43);
        m_labels[ROW_CARD].SetText("Trellis SW version:", false);
        m_labels[ROW_CARD].SetVisible(true);
        m_values[ROW_CARD].SetVisible(true);
        m_values[ROW_CARD].SetText(v ? FrameVersionInfo::VersionText(v).c_str() : "N/A", false);
    }
    Invalidate();
}

bool SystemPage::VersionPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument) {
        ReadVersionInfo();
        UpdateTexts();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        if (m_hasButton && sender == &m_update) {
            m_fetch.Start(m_dialog, this);
            return true;
        }
        // The parent test tells the dialog's OK button from another widget with the same id.
        if (sender->GetParent() == &m_dialog && sender->GetId() == DialogBall::ID_OK) {
            m_dialog.Detach();
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SystemPage::VersionPage::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    // A finished fetch may have brought new numbers, so they are read again before the texts are
    // redone.
    if (m_fetch.Finish(m_dialog, this)) {
        ReadVersionInfo();
        UpdateTexts();
        changed = true;
    }
    // The base Tick() stands on the left of || so that it also runs when changed is true.
    return FlipPageBall::Tick(count, now) || changed;
}
