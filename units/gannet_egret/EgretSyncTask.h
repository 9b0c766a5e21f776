#pragma once
#include "units/sysex_common/SysExUnitTask.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DeviceBaseBall;

// The synchronisation task of an Egret loudness meter: the Finch's task body with the Egret's
// record, meters whose loudness words share one array of forty positions, a meter selection that
// follows the pages showing meters, and the download of the unit's loudness log (kind 126: a
// header block, then data blocks) into a text log.
class EgretSyncTask : public SysExUnitTask {
public:
    static constexpr uint8_t LOG_KIND = 126;
    static constexpr int METER_POSITIONS = 40;

    explicit EgretSyncTask(DeviceBaseBall* ball);
    ~EgretSyncTask() override;

    static const SysExUnitRecord& Record();

    // The header of a software image: the first 44 bytes of the file, all of which is sent.
    struct WizHeader {
        static constexpr int32_t SIZE = 44;
        static constexpr uint32_t CODE = 0x23456789;
        uint8_t major = 0;
        uint8_t minor = 0;
        uint32_t length = 0;   // the application's length in bytes
        uint32_t code = 0;
    };
    // The header from the first `size` bytes of an image file of `fileSize` bytes and the count
    // of 512-byte blocks its application length takes: null when the image may go to the card,
    // else the reason. Reads nothing beyond `size`.
    static const char* CheckWizImage(const uint8_t* data, size_t size, int64_t fileSize, WizHeader& header,
                                     int32_t& count);
    // UI thread: the software image `path` to the unit's card as raw blocks of `kind` numbered
    // from `first`; its header gives the count (`count` is replaced). A failure ends the transfer
    // with its text; nothing happens while a transfer runs.
    void StreamWizFile(int kind, const char* path, int first, int count, bool noLimit);

    // Locked: the monitor strip (user 0) or the engine page (user 1) starts or stops showing meters.
    void AddMeterUser(int user, bool on);
    int32_t GetMeterUsers(int user);   // locked
    // The wall clock the log's times are read from (seconds since 1970); tests replace it.
    void SetCalendar(std::function<int64_t()> calendar) { m_calendar = std::move(calendar); }

    int32_t GetMeterValue(int kind, int index) override;
    uint32_t GetMeterChangeCount(int kind, int index) override;
    void ParseSysExPresetData(const uint8_t* message, int length) override;
    void ParseSysExMeterData(const uint8_t* message, int length) override;

protected:
    uint8_t MeterSelection() override;
    void OnStreamedPreset(const uint8_t* message, int length) override;
    void RequestStoredHeader(int kind, int number) override;

private:
    // Task thread, mutex held: the log's header block and its data blocks.
    void TakeLogHeader(const uint8_t* message, int length);
    void TakeLogBlock(const uint8_t* message, int length);
    // The last block is in: the text log goes into the transfer's file, which closes.
    void WriteLog();

    std::array<int32_t, 2> m_meterUsers{};       // guarded by the task mutex
    std::function<int64_t()> m_calendar;
    // Task thread, mutex held: the log being received.
    std::vector<uint8_t> m_logHeader;
    std::vector<uint8_t> m_samples;
    int64_t m_expected = 0;
    int64_t m_logEnd = 0;
};
