#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The global system parameters of a four-engine unit (system preset type, group 1): the unit's
// own rows from construction, the I/O board's rows once the unit has reported its board. The texts
// that read other system parameters are code here; the family answers the few it words its own way.
class AvocetParamGroupSysGlobal : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t IO_BYPASS = 59;
    enum : int32_t { IO_SDI = 0, IO_AES = 1, IO_KINDS = 2 };
    // What a unit's password (system 2) reads as: never its number.
    static constexpr const char* PASSWORD_MASK = "********";

    // The words the shared texts and limits read, where a family numbers them; the defaults are
    // the Heron's and Plover's.
    struct Ids {
        int32_t lastSwitch = 39;           // the GPI and SDI switches: 12 up to here have their own minimum
        int32_t timeZone = 598;            // then daylight saving and its switch
        int32_t sceneNameFirst = 79;       // eight name characters of the current scene (scene preset type)
        int32_t bypass = IO_BYPASS;        // I/O: the unit's bypass (status) word
        int32_t sdiUnnamed = 67;           // SDI: the other unnamed word without a minimum
        int32_t clockMaster = 61;          // AES
        int32_t syncSource = 63;           // AES
        int32_t extractionLine = 73;       // SDI
        int32_t detecting = 74;            // SDI
        int32_t processingControl = 75;    // SDI
        int32_t ioSource = 2075;           // AES
        int32_t sampleRate = 2077;         // AES
        int32_t lock = 2078;
        int32_t aesError = 2091;           // AES: the error word "Sync" (2026) reads
        // The status words the GPI texts word: the serial number, the current processing and
        // resetting (GPIs 2 and 3), the GPIs' status words.
        int32_t serialNumber = 2003;
        int32_t currentProcessing = 2043;
        int32_t resetting = 2044;
        int32_t sceneStatus = 2055;
        int32_t engineStatus = 2056;
        int32_t resetStatus = 2057;
        // "Net": "LED blinking" while the frame identification is on, for 1 the controllers
        // connected (a word without a row); -1: the unit has no such word.
        int32_t net = -1;
        int32_t frameIdentification = 2053;
        int32_t controllers = -1;
    };
    // The words of the units whose status words start at 10000 (Ibis, Kestrel), with the time
    // zone and the controller count where the unit has them.
    static constexpr Ids StatusWordsFrom10000(int32_t timeZone, int32_t controllers)
    {
        return {.timeZone = timeZone, .serialNumber = 10003, .currentProcessing = 10044, .resetting = 10045,
                .sceneStatus = 10056, .engineStatus = 10057, .resetStatus = 10058, .net = 10026,
                .frameIdentification = 10054, .controllers = controllers};
    }

    struct Family {
        const char* className = nullptr;                  // of the minimum's warning line
        std::span<const ParamRow> rows{};
        std::span<const ParamRow> ioRows[IO_KINDS]{};     // SDI, AES
        int32_t oddDetecting = 0;                         // SDI 74's value under which 75 reads "Osprey"
        const char* const* resetTexts = nullptr;          // "Resetting" (2044) values 10..18; null: "Reset M1" ..
        bool alertFollowsFailure = false;                 // "Alert" (2027) reads "Error" while 2010 is 0
        bool silenceWithoutBoard = false;                 // "Signal" (2028) reads "Silence" before a board too
        Ids ids{};
        // GPI 3 resets (14, 31, 34, 2044, 2057) and GPI 4 logs (15, 35, 2045, 2058); without them
        // those ids read their rows.
        bool resetAndLogging = true;
        // "Status" (2056) by value; empty: "Idle", "Active".
        std::span<const char* const> engineStates{};
        // AES "Source" (2075) of 4 by the sync source; empty: the eight pairs "AES 1/2" ...
        std::span<const char* const> syncSourceTexts{};
    };

    explicit AvocetParamGroupSysGlobal(const Family& family);

    // The rows of board `kind` (0 SDI, 1 AES) in place of any other board's; the same board keeps
    // its Params, another kind changes nothing. A unit may come back with another board, and its
    // I/O ids mean another thing then. UI thread, while the task cannot read the rows.
    void AddIOParams(int32_t kind);
    // -1 until a board's rows were added.
    int32_t GetIoKind() const { return m_ioKind; }

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId) override;
    // The minimum of an I/O row; 0, with a warning, for an id no I/O row of the board has.
    int32_t GetIOParamMin(DeviceBaseBall* device, int32_t id);

    // "UTC", or "UTC %+i:%02i" of half hours east (-1 is "UTC -0:30").
    static std::string FormatTimeZone(int32_t halfHours);
    // The texts the units word alike: "Scene Bank" (27) by the scene function (12), "Engine" (31)
    // by the reset function (14), the scene status by the scene GPI switch (32) and function (12),
    // and a temperature in tenths of a degree Celsius, shown in Fahrenheit when asked. A unit value
    // that indexes a table of texts or counts reads as its number outside it.
    static std::string SceneBankText(int32_t function, int32_t value);
    static std::string EngineFunctionText(int32_t function, int32_t value);
    static std::string SceneStatusText(bool sceneGpi, int32_t function, int32_t value);
    static std::string TemperatureText(int32_t value, bool fahrenheit = false);
    // The texts every unit words alike, in `family`'s numbering: the time zone and daylight saving,
    // the GPI functions (13, 27, 30, 31), the serial number, the current processing and resetting
    // while their GPI is off, the resetting texts, the GPIs' status words and "Net". None for
    // another id, and where the row's (or the family's) text stands.
    static std::optional<std::string> UnitText(const Family& family, DeviceBaseBall* device, int32_t id,
                                               int32_t value);

protected:
    // "Current Processing" (2043) once the GPI switch and function allow one: the row's text.
    virtual std::string ProcessingText(DeviceBaseBall* device, const Param* param, int32_t value);

private:
    std::string IoText(DeviceBaseBall* device, const Param* param, int32_t value);

    const Family& m_family;
    int32_t m_ioKind = -1;
};
