#pragma once
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetReportSink.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

class AvocetEnginePage;

// What the device balls of the four-engine unit families (Heron, Plover, Osprey) share over
// AvocetDevice: the change stamps per preset type, the event-kind stepping, the channel table and
// labels, the library selections, the engines' editors, the error level and the empty engine's
// text, and the engines' reports handed to the status reporter. UI thread only, except the sink.
class AvocetUnitDevice : public AvocetDevice, public AvocetReportSink {
public:
    static constexpr int PRESET_TYPES = 10;   // the Kestrel's ten; the other units have seven
    static constexpr int ENGINES = 4;
    static constexpr int CHANNELS = 130;   // channel entries at most
    static constexpr int LABELS = 130;     // channel labels at most
    static constexpr int STORAGES = 2;
    static constexpr int BANKS = 128;
    static constexpr int32_t LABEL_FIRST_ID = 620;   // label n: system ids 620 + 4n .. 623 + 4n
    static constexpr int32_t LEVEL_SET = 100;

    AvocetUnitDevice(int32_t deviceType, int32_t slotIndex, const char* slotName, SnmpViewMaker makeView = nullptr);
    ~AvocetUnitDevice() override;

    // AvocetReportSink: into the status reporter, marked new.
    void SetProgramReport(int engine, uint16_t value, std::span<const uint8_t, PROGRAM_REPORT_BYTES> report) override;
    void SetShortTermOverRecord(int engine, uint16_t value,
                                std::span<const uint8_t, SHORT_TERM_OVER_BYTES> record) override;

    // DeviceBaseBall.
    uint32_t GetEngineChangeStamp(uint8_t presetType) override;
    // kind + step: 0 when that is 0 or less, else 3 (the units step between their two event kinds).
    int32_t StepEventKind(int32_t kind, int32_t step) override;
    // 100 while the link is not running, or for the unit's power or status alarms; else 0.
    int32_t GetErrorLevel() override;

    // AvocetDevice.
    bool IsChannelEnabled(int channel) override;
    // The label the device kept for `label` (the last non-empty text the unit held for it).
    const char* GetChannelLabel(int label) override;
    // Reads the label from the unit's text, keeps it when it is not empty and returns the kept one.
    const char* ReadChannelLabel(int label) override;
    int32_t GetSelectedBank() override;
    int32_t GetSelectedGroup() override;
    uint16_t GetSelectedPreset() override;
    void SetSelectedGroup(int32_t group) override;
    void SetSelectedPreset(uint16_t number) override;
    int32_t GetEngineCount() override { return ENGINES; }
    AlgoBall* GetEditor(int32_t engine) override;
    int32_t GetChannelCount() override { return m_channelCount; }

    // Clears the channel table and marks `entries` per channel (inputs and outputs: 2) of `count`
    // channels in use.
    void InitChannelTable(int32_t count, int32_t entries = 2);
    // Label n is read from system ids first + 4n .. first + 4n + 3, for n below `count`. A label
    // whose ids run past `lastId` has no text in the unit and reads as its number ("Ch 49").
    void SetLabelIds(int32_t first, int32_t count, int32_t lastId = INT32_MAX);
    // "Bypassed" for algorithm 0 and 1, "Empty" for the others.
    static const char* GetEmptyEngineText(int32_t algorithm);
    // The family's I/O bypass parameter (system group): its unit reports no alarm while it is set.
    virtual int32_t GetIoBypassParam() { return 0; }

protected:
    // A change of the preset type's main group moves its stamp.
    void BumpStamp(uint8_t presetType);
    void SetEnginePage(int engine, AvocetEnginePage* page);
    AvocetEnginePage* GetEnginePage(int engine) const;

private:
    int StorageIndex() const;
    int TypeIndex() const;

    std::array<uint32_t, PRESET_TYPES> m_stamps{};
    std::array<uint8_t, CHANNELS> m_channels{};
    int32_t m_channelCount = 0;
    std::array<std::string, LABELS> m_labels;
    int32_t m_labelFirstId = LABEL_FIRST_ID;
    int32_t m_labelIds = 32;
    int32_t m_labelsRead = 32;   // the labels below this one have their text in the unit
    uint8_t m_bank[STORAGES][PRESET_TYPES] = {};
    uint8_t m_group[STORAGES][PRESET_TYPES] = {};
    uint16_t m_preset[STORAGES][PRESET_TYPES][BANKS] = {};
    std::array<AvocetEnginePage*, ENGINES> m_enginePages{};   // owned by the family's pages
};
