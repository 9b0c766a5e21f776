#pragma once
#include "comm/sync/JoystickSetup.h"
#include "shell/HardwareMode.h"
#include "ui/ColorSchemes.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

class SettingsAccess;

// The root ball's settings: one row per key (section, key text, kind of value, default, range or
// allowed texts, flush rule) and a cache of the values that are read at start. Every setter
// stores its value and writes its key at once. The cache is written on the UI thread only; the
// numbers may be read from any thread, the texts from other threads only through Text().
class HelmSettings {
public:
    static constexpr const char* HELM_SECTION = "HelmSetup";
    static constexpr const char* HOST_SECTION = "HostSetup";
    static constexpr const char* REMOTE_SECTION = "RemoteSetup";

    static constexpr int SLOT_COUNT = 8;       // "Device1".."Device8"
    static constexpr int REMOTE_COUNT = 10;    // "IP1".."IP10"
    static constexpr int ENGINE_COUNT = 4;     // log-retrieval engines per slot in "AutoLogEngines"

    // "HelmUtilityExtMode".
    enum ExtMode : int32_t { EXT_NONE = 0, EXT_SERVICE = 1, EXT_DEVELOP = 2, EXT_TESTSERVER = 3, EXT_DEBUGSERVER = 4 };

    // One per row, in the order the keys are read at start.
    enum Key : int {
        COLOR_SCHEME_NO,
        USER_COLOR_SCHEME_0,
        USER_COLOR_SCHEME_LAST = USER_COLOR_SCHEME_0 + ColorSchemes::USER_COUNT - 1,
        SHOW_CURSOR,
        NETWORK_UPDATE_PATH,
        NETWORK_BANK_PATH,
        NETWORK_AUTO_PATH,
        REMOTE_IP_1,
        REMOTE_IP_LAST = REMOTE_IP_1 + REMOTE_COUNT - 1,
        NETWORK_GAUGE_LOG_PATH,
        SYS_LOG_FILE,
        SYS_LOG_ON,
        DISPLAY_BRIGHTNESS,
        ENABLE_FADER_TOUCH,
        FADER_TOUCH_AC_THRESHOLD,
        FADER_TOUCH_DC_THRESHOLD,
        AUTO_SYNC_DEVICE_NO,
        AUTO_START_OFFSET,
        AUTO_LOG_ENABLED,
        AUTO_LOG_TIME_INTERVAL,
        AUTO_LOG_TIME_START,
        AUTO_LOG_TIME_BETWEEN,
        AUTO_LOG_SHOW_INDICATION,
        AUTO_LOG_ENGINES,
        STICKY_CLIP,
        LOCK_DEVICE_UI,
        GAUGE_TP_METERS,
        ALWAYS_ON_TOP,
        START_PAGE,
        USE_SERIAL_PORT_MASK,
        JOYSTICK_0,
        HELM_UTILITY_EXT_MODE,
        ANTI_ALIAS_MODE,
        DEVICE_1,
        DEVICE_LAST = DEVICE_1 + SLOT_COUNT - 1,
        KEY_COUNT
    };

    // How a key's text becomes its value.
    enum Kind : uint8_t {
        SWITCH_EXACTLY,     // on only for exactly "ON"
        SWITCH_ANY_CASE,    // on for "ON" in any letter case
        SWITCH_NUMBER,      // on for a number other than 0
        NUMBER,             // the 32-bit reader's number
        NUMBER_16,          // the 16-bit reader's number
        NUMBER_LOW_16,      // the 32-bit reader's number, taken as 16 bits
        TEXT,
        START_TEXT,         // text of an automatic log start ("Mon:03:10"); any other form reads as the default
        FOLDER,             // text; a "/" is added at the end
        CHOICE_EXACTLY,     // the number of one of the row's texts as given, else the default
        CHOICE_ANY_CASE,    // the number of one of the row's texts in any letter case, else the default
        REMOTE_ADDRESS,     // text; an empty one is written back as "0.0.0.0" and stays empty here
        SLOT_NAME,          // text; writing an empty one deletes the key
    };
    enum Read : uint8_t {
        AT_LOAD,             // read by Load()
        AT_LOAD_ON_DESKTOP,  // read by Load() on the desktop only
        WHEN_ASKED,          // not cached: read from the file each time it is asked for
    };
    enum Flush : uint8_t {
        FLUSH_ON_CONTROLLER,   // the setter flushes the file in the controller modes
        FLUSH_ALWAYS,
        FLUSH_NEVER,           // written together with a key that flushes
    };
    // On the desktop, when that folder is known, an empty text reads as the folder plus the row's
    // `underFolder`; a FOLDER row writes it back.
    enum Folder : uint8_t { NO_FOLDER, DATA_FOLDER, DOCUMENTS_FOLDER };

    struct Choice {
        const char* text;
        int32_t value;
    };

    struct Row {
        Key key;
        const char* name;
        Kind kind;
        int32_t def = 0;                // numbers, switches (0 or 1) and choices
        const char* defText = "";       // texts; for a choice, the text a missing key reads as
        int32_t minimum = INT32_MIN;    // numbers are limited to this range when read and when set
        int32_t maximum = INT32_MAX;
        Flush flush = FLUSH_ON_CONTROLLER;
        Read read = AT_LOAD;
        const char* section = HELM_SECTION;
        Folder folder = NO_FOLDER;
        const char* underFolder = "";
        const char* onText = "ON";      // what a switch's setter writes
        const char* offText = "OFF";
        std::span<const Choice> choices = {};
    };

    static std::span<const Row> Rows();
    static const Row& RowOf(Key key);

    // `file` (not owned, may be null: then nothing is read or written) must outlive this.
    HelmSettings(::HardwareMode hardwareMode, SettingsAccess* file);
    HelmSettings(const HelmSettings&) = delete;
    HelmSettings& operator=(const HelmSettings&) = delete;

    SettingsAccess* File() const { return m_file; }
    // The data and documents folders (ending in "/") that the desktop's defaults are made from.
    void SetFolders(std::string dataFolder, std::string documentsFolder);
    const std::string& GetDataFolder() const { return m_dataFolder; }
    const std::string& GetDocumentsFolder() const { return m_documentsFolder; }

    // Reads every key read at start, in the rows' order, each limited to its range. False, the
    // cache unchanged, without a settings file.
    bool Load();

    // A cached value by its key: a switch is 0 or 1, a choice its number. Any thread.
    int32_t Number(Key key) const;
    // A cached text by its key (a copy). Any thread.
    std::string Text(Key key) const;

    // --- one getter and one setter per key ---------------------------------------------------
    int32_t GetColorSchemeNo() const { return Number(COLOR_SCHEME_NO); }
    bool SetColorSchemeNo(int32_t number);
    // The user scheme 1000..1005: the colours of its key, or the hardware mode's default when the
    // key does not hold six colours.
    SchemeBase GetUserColorScheme(int32_t number) const;
    // Written without a flush: the caller writes "ColorSchemeNo" next.
    bool SetUserColorScheme(int32_t number, const SchemeBase& colors);

    bool IsShowCursor() const { return Number(SHOW_CURSOR) != 0; }
    bool SetShowCursor(bool on) { return StoreSwitch(SHOW_CURSOR, on); }

    const char* GetNetworkUpdatePath() const { return m_texts[NETWORK_UPDATE_PATH].c_str(); }
    bool SetNetworkUpdatePath(const char* path) { return StoreText(NETWORK_UPDATE_PATH, path); }
    const std::string& GetNetworkBankPath() const { return m_texts[NETWORK_BANK_PATH]; }
    bool SetNetworkBankPath(const char* path) { return StoreText(NETWORK_BANK_PATH, path); }
    const std::string& GetNetworkAutoPath() const { return m_texts[NETWORK_AUTO_PATH]; }
    bool SetNetworkAutoPath(const char* path) { return StoreText(NETWORK_AUTO_PATH, path); }
    const std::string& GetNetworkGaugeLogPath() const { return m_texts[NETWORK_GAUGE_LOG_PATH]; }
    bool SetNetworkGaugeLogPath(const char* path) { return StoreText(NETWORK_GAUGE_LOG_PATH, path); }

    // n = 1..10; empty for any other n.
    const std::string& GetRemoteAddress(int n) const;

    // Any thread (the system log reads them).
    std::string GetSysLogFile() const { return Text(SYS_LOG_FILE); }
    bool SetSysLogFile(const char* path) { return StoreText(SYS_LOG_FILE, path); }
    bool IsSysLogOn() const { return Number(SYS_LOG_ON) != 0; }
    bool SetSysLogOn(bool on) { return StoreSwitch(SYS_LOG_ON, on); }

    int16_t GetDisplayBrightness() const { return static_cast<int16_t>(Number(DISPLAY_BRIGHTNESS)); }
    bool SetDisplayBrightness(int32_t value) { return StoreNumber(DISPLAY_BRIGHTNESS, value); }
    bool IsFaderTouch() const { return Number(ENABLE_FADER_TOUCH) != 0; }
    bool SetFaderTouch(bool on) { return StoreSwitch(ENABLE_FADER_TOUCH, on); }
    int16_t GetFaderTouchACThreshold() const { return static_cast<int16_t>(Number(FADER_TOUCH_AC_THRESHOLD)); }
    bool SetFaderTouchACThreshold(int32_t value) { return StoreNumber(FADER_TOUCH_AC_THRESHOLD, value); }
    int16_t GetFaderTouchDCThreshold() const { return static_cast<int16_t>(Number(FADER_TOUCH_DC_THRESHOLD)); }
    bool SetFaderTouchDCThreshold(int32_t value) { return StoreNumber(FADER_TOUCH_DC_THRESHOLD, value); }

    int16_t GetAutoSyncDeviceNo() const { return static_cast<int16_t>(Number(AUTO_SYNC_DEVICE_NO)); }
    bool SetAutoSyncDeviceNo(int32_t slot) { return StoreNumber(AUTO_SYNC_DEVICE_NO, slot); }
    // Any thread (the automation task reads it).
    bool IsAutoStartOffset() const { return Number(AUTO_START_OFFSET) != 0; }
    bool SetAutoStartOffset(bool on) { return StoreSwitch(AUTO_START_OFFSET, on); }
    bool IsAutoLogEnabled() const { return Number(AUTO_LOG_ENABLED) != 0; }
    bool SetAutoLogEnabled(bool on) { return StoreSwitch(AUTO_LOG_ENABLED, on); }
    const std::string& GetAutoLogTimeInterval() const { return m_texts[AUTO_LOG_TIME_INTERVAL]; }
    bool SetAutoLogTimeInterval(const char* text) { return StoreText(AUTO_LOG_TIME_INTERVAL, text); }
    const std::string& GetAutoLogTimeStart() const { return m_texts[AUTO_LOG_TIME_START]; }
    bool SetAutoLogTimeStart(const char* text) { return StoreText(AUTO_LOG_TIME_START, text); }
    int16_t GetAutoLogTimeBetween() const { return static_cast<int16_t>(Number(AUTO_LOG_TIME_BETWEEN)); }
    bool IsAutoLogShowIndication() const { return Number(AUTO_LOG_SHOW_INDICATION) != 0; }
    // Bit slot * 4 + engine: the engines whose logs are retrieved.
    uint32_t GetAutoLogEngines() const { return static_cast<uint32_t>(Number(AUTO_LOG_ENGINES)); }
    bool SetAutoLogEngines(uint32_t mask) { return StoreNumber(AUTO_LOG_ENGINES, static_cast<int32_t>(mask)); }
    bool IsAutoLogEngine(int slot, int engine) const;
    // False, changing nothing, for a slot or engine out of range.
    bool SetAutoLogEngine(int slot, int engine, bool on);

    bool IsStickyClip() const { return Number(STICKY_CLIP) != 0; }
    bool SetStickyClip(bool on) { return StoreSwitch(STICKY_CLIP, on); }
    bool IsLockDeviceUI() const { return Number(LOCK_DEVICE_UI) != 0; }
    bool SetLockDeviceUI(bool on) { return StoreSwitch(LOCK_DEVICE_UI, on); }
    bool IsGaugeTPMeters() const { return Number(GAUGE_TP_METERS) != 0; }
    bool SetGaugeTPMeters(bool on) { return StoreSwitch(GAUGE_TP_METERS, on); }
    bool IsAlwaysOnTop() const { return Number(ALWAYS_ON_TOP) != 0; }
    // In memory only; the key is read at start and the window's z-order set only then.
    void SetAlwaysOnTopFlag(bool on) { m_numbers[ALWAYS_ON_TOP].store(on ? 1 : 0); }
    int32_t GetStartPage() const { return Number(START_PAGE); }   // 0 "Frame", 1..4 "E1".."E4"

    uint32_t GetSerialPortMask() const { return static_cast<uint32_t>(Number(USE_SERIAL_PORT_MASK)); }
    bool IsSerialPortEnabled(int index) const;
    // False, changing nothing, for an index outside 0..31.
    bool SetSerialPortEnabled(int index, bool on);

    // The hardware mode's default when the key does not hold six numbers.
    JoystickSetup GetJoystickSetup() const;
    bool SetJoystickSetup(const JoystickSetup& setup);
    // Six decimal numbers separated by commas, each field limited to its range. False, leaving
    // `setup` untouched, for any other text.
    static bool ParseJoystickSetup(std::string_view text, JoystickSetup& setup);

    // Any thread.
    int32_t GetExtMode() const { return Number(HELM_UTILITY_EXT_MODE); }
    // "DEVELOP" or "DEBUGSERVER": the system log and the debug page are on. Any thread.
    bool IsDebugMode() const;

    // Read from the file at every call in "DEVELOP"; on everywhere else.
    bool IsAntiAliasEnabled() const;
    bool SetAntiAliasMode(bool on) { return WriteSwitch(RowOf(ANTI_ALIAS_MODE), on); }

    // The slots' device names are kept by the slot table; these read and write their keys.
    std::string ReadSlotName(int slot) const;
    // An empty or null name deletes the key. False for a slot outside 0..7.
    bool WriteSlotName(int slot, const char* name);

private:
    int32_t DefaultNumber(const Row& row) const;
    std::string FolderDefault(const Row& row) const;
    void LoadRow(const Row& row);
    void SetText(Key key, std::string text);
    bool StoreSwitch(Key key, bool on);
    bool StoreNumber(Key key, int32_t value);
    bool StoreText(Key key, const char* text);
    bool WriteSwitch(const Row& row, bool on);
    bool Write(const Row& row, const char* text);

    ::HardwareMode m_hardwareMode;
    SettingsAccess* m_file;   // not owned
    std::string m_dataFolder;
    std::string m_documentsFolder;

    std::atomic<int32_t> m_numbers[KEY_COUNT];
    mutable std::mutex m_textMutex;
    std::string m_texts[KEY_COUNT];   // written under m_textMutex; other threads read them under it
};
