/*
 * Keeps the program's settings in memory and in the settings file, driven by one table that gives
 * each key its name, kind, default, range and flush rule. Load reads the rows due at start through
 * LoadRow into atomic numbers and into strings that Text and SetText guard with a mutex. The Store
 * methods change the memory first and then write the file through Write. Slot names and the
 * anti-alias switch are instead read from the file on request. SetFolders must come before Load,
 * since the folder defaults are built from its paths.
 */
#include "shell/HelmSettings.h"

#include "shell/HelmAutoLogTask.h"
#include "shell/SettingsAccess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

using S = HelmSettings;

// The row's default text "Frame" matches none of these, so a file without the key leaves the
// number at the row's numeric default.
constexpr S::Choice START_PAGES[] = {{"E1", 1}, {"E2", 2}, {"E3", 3}, {"E4", 4}};
constexpr S::Choice EXT_MODES[] = {
    {"SERVICE", S::EXT_SERVICE}, {"DEVELOP", S::EXT_DEVELOP}, {"TESTSERVER", S::EXT_TESTSERVER},
    {"DEBUGSERVER", S::EXT_DEBUGSERVER},
};

// In the order the keys are read at start; the indexed keys one row per index.
constexpr S::Row ROWS[] = {
    {.key = S::COLOR_SCHEME_NO, .name = "ColorSchemeNo", .kind = S::NUMBER_LOW_16},
    // Each written right before "ColorSchemeNo", which flushes.
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 0), .name = "UserColorScheme0", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 1), .name = "UserColorScheme1", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 2), .name = "UserColorScheme2", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 3), .name = "UserColorScheme3", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 4), .name = "UserColorScheme4", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::Key(S::USER_COLOR_SCHEME_0 + 5), .name = "UserColorScheme5", .kind = S::TEXT, .flush = S::FLUSH_NEVER},
    {.key = S::SHOW_CURSOR, .name = "ShowCursor", .kind = S::SWITCH_EXACTLY},
    {.key = S::NETWORK_UPDATE_PATH, .name = "NetworkUpdatePath", .kind = S::FOLDER, .flush = S::FLUSH_ALWAYS,
     .folder = S::DOCUMENTS_FOLDER},
    {.key = S::NETWORK_BANK_PATH, .name = "NetworkBankPath", .kind = S::FOLDER, .flush = S::FLUSH_ALWAYS},
    {.key = S::NETWORK_AUTO_PATH, .name = "NetworkAutoPath", .kind = S::FOLDER, .flush = S::FLUSH_ALWAYS},
    {.key = S::Key(S::REMOTE_IP_1 + 0), .name = "IP1", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 1), .name = "IP2", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 2), .name = "IP3", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 3), .name = "IP4", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 4), .name = "IP5", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 5), .name = "IP6", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 6), .name = "IP7", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 7), .name = "IP8", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 8), .name = "IP9", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::Key(S::REMOTE_IP_1 + 9), .name = "IP10", .kind = S::REMOTE_ADDRESS, .section = S::REMOTE_SECTION},
    {.key = S::NETWORK_GAUGE_LOG_PATH, .name = "NetworkGaugeLogPath", .kind = S::FOLDER, .flush = S::FLUSH_ALWAYS,
     .folder = S::DOCUMENTS_FOLDER, .underFolder = "Gauge/"},
    {.key = S::SYS_LOG_FILE, .name = "SysLogFile", .kind = S::TEXT, .flush = S::FLUSH_ALWAYS,
     .read = S::AT_LOAD_ON_DESKTOP, .folder = S::DATA_FOLDER, .underFolder = "SysLog.txt"},
    {.key = S::SYS_LOG_ON, .name = "SysLogOn", .kind = S::SWITCH_EXACTLY, .flush = S::FLUSH_ALWAYS,
     .read = S::AT_LOAD_ON_DESKTOP},
    {.key = S::DISPLAY_BRIGHTNESS, .name = "DisplayBrightness", .kind = S::NUMBER_16, .def = 127, .minimum = 18,
     .maximum = 127},
    {.key = S::ENABLE_FADER_TOUCH, .name = "EnableFaderTouch", .kind = S::SWITCH_EXACTLY},
    {.key = S::FADER_TOUCH_AC_THRESHOLD, .name = "FaderTouchACThreshold", .kind = S::NUMBER_16, .def = 20,
     .minimum = 0, .maximum = 127},
    {.key = S::FADER_TOUCH_DC_THRESHOLD, .name = "FaderTouchDCThreshold", .kind = S::NUMBER_16, .def = 119,
     .minimum = 0, .maximum = 127},
    {.key = S::AUTO_SYNC_DEVICE_NO, .name = "AutoSyncDeviceNo", .kind = S::NUMBER_16, .minimum = 0,
     .maximum = S::SLOT_COUNT - 1},
    {.key = S::AUTO_START_OFFSET, .name = "AutoStartOffset", .kind = S::SWITCH_NUMBER, .onText = "1", .offText = "0"},
    {.key = S::AUTO_LOG_ENABLED, .name = "AutoLogEnabled", .kind = S::SWITCH_ANY_CASE, .flush = S::FLUSH_ALWAYS},
    {.key = S::AUTO_LOG_TIME_INTERVAL, .name = "AutoLogTimeInterval", .kind = S::TEXT, .defText = "1 Day",
     .flush = S::FLUSH_ALWAYS},
    {.key = S::AUTO_LOG_TIME_START, .name = "AutoLogTimeStart", .kind = S::START_TEXT, .defText = "Mon:03:10",
     .flush = S::FLUSH_ALWAYS},
    {.key = S::AUTO_LOG_TIME_BETWEEN, .name = "AutoLogTimeBetween", .kind = S::NUMBER_16, .minimum = INT16_MIN,
     .maximum = INT16_MAX},
    {.key = S::AUTO_LOG_SHOW_INDICATION, .name = "AutoLogShowIndication", .kind = S::SWITCH_ANY_CASE},
    {.key = S::AUTO_LOG_ENGINES, .name = "AutoLogEngines", .kind = S::NUMBER, .flush = S::FLUSH_ALWAYS},
    {.key = S::STICKY_CLIP, .name = "StickyClip", .kind = S::SWITCH_ANY_CASE},
    {.key = S::LOCK_DEVICE_UI, .name = "LockDeviceUI", .kind = S::SWITCH_ANY_CASE},
    {.key = S::GAUGE_TP_METERS, .name = "GaugeTPMeters", .kind = S::SWITCH_ANY_CASE, .def = 1, .onText = "On",
     .offText = "Off"},
    {.key = S::ALWAYS_ON_TOP, .name = "AlwaysOnTop", .kind = S::SWITCH_ANY_CASE, .section = S::HOST_SECTION},
    {.key = S::START_PAGE, .name = "StartPage", .kind = S::CHOICE_ANY_CASE, .defText = "Frame",
     .choices = START_PAGES},
    // The panel computers default to 0xFFFFF9 (DefaultNumber).
    {.key = S::USE_SERIAL_PORT_MASK, .name = "UseSerialPortMask", .kind = S::NUMBER},
    {.key = S::JOYSTICK_0, .name = "Joystick0", .kind = S::TEXT},
    {.key = S::HELM_UTILITY_EXT_MODE, .name = "HelmUtilityExtMode", .kind = S::CHOICE_EXACTLY, .choices = EXT_MODES},
    {.key = S::ANTI_ALIAS_MODE, .name = "AntiAliasMode", .kind = S::SWITCH_EXACTLY, .def = 1, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 0), .name = "Device1", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 1), .name = "Device2", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 2), .name = "Device3", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 3), .name = "Device4", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 4), .name = "Device5", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 5), .name = "Device6", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 6), .name = "Device7", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
    {.key = S::Key(S::DEVICE_1 + 7), .name = "Device8", .kind = S::SLOT_NAME, .read = S::WHEN_ASKED},
};

// Usable at compile time, which strcmp is not guaranteed to be; TableHolds needs that. The loop
// stops at the first difference or at the end of a, and the final comparison is true only if both
// texts ended together.
constexpr bool SameText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool IsSwitch(S::Kind kind)
{
    return kind == S::SWITCH_EXACTLY || kind == S::SWITCH_ANY_CASE || kind == S::SWITCH_NUMBER;
}

constexpr bool IsChoice(S::Kind kind)
{
    return kind == S::CHOICE_EXACTLY || kind == S::CHOICE_ANY_CASE;
}

// One row per key in key order, one key text per section, ranges that hold their defaults,
// switches that default to 0 or 1, choices that have texts.
consteval bool TableHolds()
{
    // RowOf uses the key as an index into ROWS, so a new key needs its row at exactly the matching
    // place. A breach of this or of the rules below stops the build.
    if (std::size(ROWS) != S::KEY_COUNT)
        return false;
    for (size_t i = 0; i < std::size(ROWS); ++i) {
        const S::Row& row = ROWS[i];
        if (row.key != static_cast<int>(i) || row.minimum > row.maximum || row.def < row.minimum || row.def > row.maximum)
            return false;
        if (IsSwitch(row.kind) && row.def != 0 && row.def != 1)
            return false;
        // Holds in both directions: a choice kind must list its texts, and another kind must not
        // list any.
        if (IsChoice(row.kind) != !row.choices.empty())
            return false;
        // The same name may occur again in a different section, since the file tells keys apart by
        // both.
        for (size_t j = 0; j < i; ++j)
            if (SameText(ROWS[j].section, row.section) && SameText(ROWS[j].name, row.name))
                return false;
    }
    return true;
}
static_assert(TableHolds(), "a settings row is out of place, repeated or out of its range");

// Folder settings end in "/".
std::string WithSlash(std::string path)
{
    // An empty path stays empty. With a slash added it would become the root folder, and LoadRow
    // could no longer see that nothing is set.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

bool IsOnAnyCase(const std::string& text)
{
    // Whatever is not "on" in some mix of case counts as off, including "1" and "true".
    return strcasecmp(text.c_str(), "ON") == 0;
}

}  // namespace

std::span<const HelmSettings::Row> HelmSettings::Rows()
{
    return ROWS;
}

const HelmSettings::Row& HelmSettings::RowOf(Key key)
{
    // A key out of range falls back to row 0 instead of reading outside the table. The direct
    // index relies on the row order that TableHolds enforces.
    return ROWS[key >= 0 && key < KEY_COUNT ? key : 0];
}

HelmSettings::HelmSettings(::HardwareMode hardwareMode, SettingsAccess* file) : m_hardwareMode(hardwareMode), m_file(file)
{
    // Gives usable values before Load, or without a file at all. Remote addresses and slot names
    // are not in this list and start as empty strings.
    for (const Row& row : ROWS) {
        m_numbers[row.key].store(DefaultNumber(row));
        if (row.kind == TEXT || row.kind == START_TEXT || row.kind == FOLDER)
            m_texts[row.key] = row.defText;
    }
}

// Both the constructor and LoadRow take their default from here, so the hardware-dependent port
// mask is the same before and after loading. In 0xFFFFF9 bits 1 and 2 are clear, as are bits 24 to
// 31.
int32_t HelmSettings::DefaultNumber(const Row& row) const
{
    // The panel computer's own second and third ports are not offered on the controller.
    if (row.key == USE_SERIAL_PORT_MASK && (m_hardwareMode == HW_GEN2 || m_hardwareMode == HW_SIMULATE))
        return static_cast<int32_t>(0xFFFFF9u);
    return row.def;
}

std::string HelmSettings::FolderDefault(const Row& row) const
{
    const std::string& folder = row.folder == DATA_FOLDER ? m_dataFolder : m_documentsFolder;
    // Only the desktop gets a built-in folder, and only once SetFolders has supplied a path that
    // is not empty. An empty result means that there is no default.
    if (row.folder == NO_FOLDER || m_hardwareMode != HW_DESKTOP || folder.empty())
        return std::string();
    // The folder already ends in a slash, so plain joining works: "/data/" and "SysLog.txt" give
    // "/data/SysLog.txt".
    return folder + row.underFolder;
}

void HelmSettings::SetFolders(std::string dataFolder, std::string documentsFolder)
{
    m_dataFolder = WithSlash(std::move(dataFolder));
    m_documentsFolder = WithSlash(std::move(documentsFolder));
}

bool HelmSettings::Load()
{
    if (!m_file)
        return false;
    // Rows marked WHEN_ASKED are skipped, and the system-log rows load only on the desktop;
    // elsewhere they keep their defaults. The result tells only whether there is a file, not
    // whether each key was found.
    for (const Row& row : ROWS)
        if (row.read == AT_LOAD || (row.read == AT_LOAD_ON_DESKTOP && m_hardwareMode == HW_DESKTOP))
            LoadRow(row);
    return true;
}

void HelmSettings::LoadRow(const Row& row)
{
    SettingsAccess& file = *m_file;
    const int32_t def = DefaultNumber(row);
    int32_t number = def;
    switch (row.kind) {
    case SWITCH_EXACTLY:
        // The comparison is case-sensitive: "on" reads as off. A missing key reads as the text of
        // the default.
        number = file.ReadSettingString(row.section, row.name, def ? "ON" : "OFF") == "ON";
        break;
    case SWITCH_ANY_CASE:
        number = IsOnAnyCase(file.ReadSettingString(row.section, row.name, def ? "ON" : "OFF"));
        break;
    case SWITCH_NUMBER:
        // Any number other than zero counts as on, so the stored value is 0 or 1.
        number = file.ReadSettingInt(row.section, row.name, def) != 0;
        break;
    case NUMBER:
        number = file.ReadSettingInt(row.section, row.name, def);
        break;
    case NUMBER_16:
        number = file.ReadSettingShort(row.section, row.name, static_cast<int16_t>(def));
        break;
    case NUMBER_LOW_16:
        // Reads the full number and keeps its low 16 bits as a signed value: 65537 becomes 1 and
        // 40000 becomes -25536.
        number = static_cast<int16_t>(file.ReadSettingInt(row.section, row.name, def));
        break;
    case CHOICE_EXACTLY:
    case CHOICE_ANY_CASE: {
        const std::string text = file.ReadSettingString(row.section, row.name, row.defText);
        // A text that matches no choice leaves the number at its default.
        for (const Choice& choice : row.choices)
            if (row.kind == CHOICE_EXACTLY ? text == choice.text : strcasecmp(text.c_str(), choice.text) == 0)
                number = choice.value;
        break;
    }
    case START_TEXT: {
        std::string text = file.ReadSettingString(row.section, row.name, row.defText);
        // A start time that does not pass the check is replaced by the default in memory only; the
        // file keeps its text. The check runs before the move, so it still sees the whole string.
        SetText(row.key, HelmAutoLogTask::IsStartText(text) ? std::move(text) : std::string(row.defText));
        return;
    }
    case TEXT:
    case FOLDER: {
        std::string text = file.ReadSettingString(row.section, row.name, row.defText);
        if (row.kind == FOLDER)
            text = WithSlash(std::move(text));
        // Only rows tied to a base folder fill in an empty value. The default of a FOLDER row is
        // also written back so that it appears in the file, while the system-log file name stays
        // in memory only.
        if (text.empty() && row.folder != NO_FOLDER) {
            text = FolderDefault(row);
            if (row.kind == FOLDER && !text.empty())
                file.WriteSettingString(row.section, row.name, text.c_str());
        }
        SetText(row.key, std::move(text));
        return;
    }
    case REMOTE_ADDRESS: {
        std::string text = file.ReadSettingString(row.section, row.name, "");
        // An empty entry gets a placeholder address in the file, so the key is there to edit.
        // Memory keeps the empty string until the next load.
        if (text.empty())
            file.WriteSettingString(row.section, row.name, "0.0.0.0");
        SetText(row.key, std::move(text));
        return;
    }
    // Slot names are not kept in memory; ReadSlotName and WriteSlotName go to the file.
    case SLOT_NAME:
        return;
    }
    // Reached by the numeric kinds only, as the text kinds return above. Clamping comes last, so a
    // hand-edited brightness of 5 becomes 18.
    m_numbers[row.key].store(std::clamp(number, row.minimum, row.maximum));
}

int32_t HelmSettings::Number(Key key) const
{
    // The numbers are atomic, so no lock is needed. A key out of range gives 0.
    return key >= 0 && key < KEY_COUNT ? m_numbers[key].load() : 0;
}

std::string HelmSettings::Text(Key key) const
{
    if (key < 0 || key >= KEY_COUNT)
        return std::string();
    // Returns a copy made under the lock, because SetText on another thread may replace the string
    // at any moment.
    std::lock_guard<std::mutex> hold(m_textMutex);
    return m_texts[key];
}

void HelmSettings::SetText(Key key, std::string text)
{
    // Does not check the key, so callers must pass one below KEY_COUNT.
    std::lock_guard<std::mutex> hold(m_textMutex);
    m_texts[key] = std::move(text);
}

bool HelmSettings::Write(const Row& row, const char* text)
{
    if (!m_file)
        return false;
    const bool written = m_file->WriteSettingString(row.section, row.name, text);
    // FLUSH_ON_CONTROLLER flushes on all hardware except the desktop, and FLUSH_NEVER leaves it to
    // a later write that flushes. The result reports the write, not the flush.
    if (row.flush == FLUSH_ALWAYS || (row.flush == FLUSH_ON_CONTROLLER && m_hardwareMode != HW_DESKTOP))
        m_file->FlushSettings();
    return written;
}

bool HelmSettings::WriteSwitch(const Row& row, bool on)
{
    // The texts come from the row, so each switch is written in a form its own kind reads back:
    // "On" for GaugeTPMeters, which ignores case, and "1" for AutoStartOffset, which is read as a
    // number.
    return Write(row, on ? row.onText : row.offText);
}

bool HelmSettings::StoreSwitch(Key key, bool on)
{
    // The new value holds for this session even when the write fails or there is no file; false
    // then says that it was not saved.
    m_numbers[key].store(on ? 1 : 0);
    return WriteSwitch(RowOf(key), on);
}

bool HelmSettings::StoreNumber(Key key, int32_t value)
{
    const Row& row = RowOf(key);
    // Memory and file get the same limited value: a brightness of 200 is stored and written as
    // 127.
    const int32_t limited = std::clamp(value, row.minimum, row.maximum);
    m_numbers[key].store(limited);
    return Write(row, std::to_string(limited).c_str());
}

bool HelmSettings::StoreText(Key key, const char* text)
{
    const Row& row = RowOf(key);
    std::string value = text ? text : "";
    // Null counts as an empty text, and folders get their closing slash here just as in LoadRow,
    // so readers can append a file name directly.
    if (row.kind == FOLDER)
        value = WithSlash(std::move(value));
    // Passes a copy, because value is still needed for the write below.
    SetText(key, value);
    return Write(row, value.c_str());
}

bool HelmSettings::SetColorSchemeNo(int32_t number)
{
    return StoreNumber(COLOR_SCHEME_NO, number);
}

SchemeBase HelmSettings::GetUserColorScheme(int32_t number) const
{
    // Starts from the default colours, which depend on whether this is HW_GEN1. A number that is
    // not a user scheme returns them unchanged.
    SchemeBase colors = ColorSchemes::DefaultUserScheme(m_hardwareMode == HW_GEN1);
    if (ColorSchemes::IsUserScheme(number))
        ColorSchemes::ParseUserScheme(m_texts[USER_COLOR_SCHEME_0 + number - ColorSchemes::USER_FIRST], colors);
    return colors;
}

bool HelmSettings::SetUserColorScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number))
        return false;
    // User schemes are numbered from USER_FIRST, so number USER_FIRST + 2 lands in the key
    // "UserColorScheme2". This write does not flush; storing the scheme number afterwards does.
    return StoreText(Key(USER_COLOR_SCHEME_0 + number - ColorSchemes::USER_FIRST),
                     ColorSchemes::FormatUserScheme(colors).c_str());
}

const std::string& HelmSettings::GetRemoteAddress(int n) const
{
    // Static, so that the reference returned for a number out of range stays valid. Addresses
    // count from 1, matching the key names: n = 3 gives "IP3".
    static const std::string none;
    return n >= 1 && n <= REMOTE_COUNT ? m_texts[REMOTE_IP_1 + n - 1] : none;
}

bool HelmSettings::IsAutoLogEngine(int slot, int engine) const
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine >= ENGINE_COUNT)
        return false;
    // One number holds a bit per engine of each slot, with the engines of a slot side by side.
    // With four engines per slot, engine 1 of slot 2 is bit 2 * 4 + 1 = 9.
    return (GetAutoLogEngines() >> (slot * ENGINE_COUNT + engine)) & 1u;
}

bool HelmSettings::SetAutoLogEngine(int slot, int engine, bool on)
{
    if (slot < 0 || slot >= SLOT_COUNT || engine < 0 || engine >= ENGINE_COUNT)
        return false;
    const uint32_t bit = 1u << (slot * ENGINE_COUNT + engine);
    // Rewrites the whole mask with one bit changed, so the other engines keep their setting.
    return SetAutoLogEngines(on ? (GetAutoLogEngines() | bit) : (GetAutoLogEngines() & ~bit));
}

bool HelmSettings::IsSerialPortEnabled(int index) const
{
    // The range check comes before the shift, because shifting a 32-bit value by 32 or more is
    // undefined.
    return index >= 0 && index < 32 && ((GetSerialPortMask() >> index) & 1u);
}

bool HelmSettings::SetSerialPortEnabled(int index, bool on)
{
    if (index < 0 || index >= 32)
        return false;
    const uint32_t bit = 1u << index;
    // The mask goes to the file as a decimal number: switching port 0 off in 0xFFFFF9 gives
    // 0xFFFFF8, written as 16777208.
    const uint32_t mask = on ? (GetSerialPortMask() | bit) : (GetSerialPortMask() & ~bit);
    return StoreNumber(USE_SERIAL_PORT_MASK, static_cast<int32_t>(mask));
}

JoystickSetup HelmSettings::GetJoystickSetup() const
{
    JoystickSetup setup;
    // The result can be ignored: on a malformed text the parser leaves setup untouched, so the
    // caller gets its initial values.
    ParseJoystickSetup(m_texts[JOYSTICK_0], setup);
    return setup;
}

bool HelmSettings::SetJoystickSetup(const JoystickSetup& setup)
{
    // Six numbers of at most 11 characters, five commas and the closing zero need 72 bytes.
    char text[80];
    // The order of the fields must match the one ParseJoystickSetup expects. Values are written as
    // given; the parser limits them when they are read.
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d", setup.enabled, setup.slot, setup.channel, setup.xController,
                  setup.yController, setup.switchController);
    return StoreText(JOYSTICK_0, text);
}

bool HelmSettings::ParseJoystickSetup(std::string_view text, JoystickSetup& setup)
{
    // Values are collected here first and copied to setup only after the whole text has passed, so
    // a failure never leaves it half filled.
    int64_t v[6];
    size_t at = 0;
    for (int n = 0; n < 6; ++n) {
        // Each number after the first needs a comma directly before it; blanks are not accepted.
        if (n > 0 && (at >= text.size() || text[at++] != ','))
            return false;
        const size_t start = at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        int64_t magnitude = 0;
        const size_t digits = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            magnitude = magnitude * 10 + (text[at] - '0');
            // Checked after every digit, so magnitude cannot overflow however long the number is.
            // The limit also applies to negative numbers, which makes -2147483647 the lowest
            // accepted.
            if (magnitude > INT32_MAX)
                return false;
        }
        // An empty field or a sign without digits fails here.
        if (at == digits)
            return false;
        v[n] = text[start] == '-' ? -magnitude : magnitude;
    }
    // A seventh field or any other trailing character rejects the whole text.
    if (at != text.size())
        return false;
    setup.enabled = static_cast<int32_t>(v[0]);
    // Numbers outside a field's range are limited, not rejected: "1,9,16,1,2,200" gives slot 7,
    // channel 15 and switch controller 127. Limiting before the casts keeps large values from
    // wrapping in the narrow types.
    setup.slot = static_cast<int16_t>(std::clamp<int64_t>(v[1], 0, SLOT_COUNT - 1));
    setup.channel = static_cast<uint8_t>(std::clamp<int64_t>(v[2], 0, 15));
    setup.xController = static_cast<uint8_t>(std::clamp<int64_t>(v[3], 0, 127));
    setup.yController = static_cast<uint8_t>(std::clamp<int64_t>(v[4], 0, 127));
    setup.switchController = static_cast<uint8_t>(std::clamp<int64_t>(v[5], 0, 127));
    return true;
}

bool HelmSettings::IsDebugMode() const
{
    const int32_t mode = GetExtMode();
    return mode == EXT_DEVELOP || mode == EXT_DEBUGSERVER;
}

bool HelmSettings::IsAntiAliasEnabled() const
{
    // Outside the DEVELOP mode, or without a file, the answer is always true whatever the file
    // says. In that mode each call reads the file, so a changed entry counts without a new Load.
    if (GetExtMode() != EXT_DEVELOP || !m_file)
        return true;
    const Row& row = RowOf(ANTI_ALIAS_MODE);
    return m_file->ReadSettingString(row.section, row.name, row.def ? "ON" : "OFF") == "ON";
}

std::string HelmSettings::ReadSlotName(int slot) const
{
    if (slot < 0 || slot >= SLOT_COUNT || !m_file)
        return std::string();
    const Row& row = RowOf(Key(DEVICE_1 + slot));
    return m_file->ReadSettingString(row.section, row.name, "");
}

bool HelmSettings::WriteSlotName(int slot, const char* name)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return false;
    // An empty name reaches the file as a null text, not as an empty string, and skips the quoting
    // below, which needs at least one character.
    if (!name || !*name)
        return Write(RowOf(Key(DEVICE_1 + slot)), nullptr);
    // The file reads values trimmed of blanks and of one pair of surrounding quotes: a name it would
    // change is written inside a pair of its own, so the slot finds its device by the same text.
    const std::string text = name;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto quote = [](char c) { return c == '"' || c == '\''; };
    // The size check keeps a name that is a single quote mark from counting as a pair. A name such
    // as 'A' goes out as "'A'" and loses only the outer pair when read, while Desk "A" starts with
    // a letter and is written unchanged.
    const bool changed = blank(text.front()) || blank(text.back()) ||
                         (text.size() >= 2 && quote(text.front()) && text.back() == text.front());
    // The quoted string is a temporary that lives until the end of this statement, so its pointer
    // is valid throughout Write.
    return Write(RowOf(Key(DEVICE_1 + slot)), changed ? ('"' + text + '"').c_str() : name);
}
