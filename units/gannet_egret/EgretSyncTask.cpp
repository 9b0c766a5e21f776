/*
 * Gives the shared unit task the Egret's record and handles software files, meters and the
 * loudness log itself. A software file is checked by its header before its transfer starts. Meter
 * messages are sorted into the store's levels, positions and indicators, and GetMeterValue maps
 * the callers' kinds back onto them. A log download begins with block 0, whose header fixes the
 * number and length of the sample blocks. TakeLogBlock collects these in m_samples, and the last
 * one makes WriteLog produce the text file.
 */
#include "units/gannet_egret/EgretSyncTask.h"

#include "comm/sysex/SysEx.h"
#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeLogFile.h"
#include "platform/posix/LocalTime.h"
#include "platform/posix/SysLog.h"
#include "ui/UiFile.h"
#include "units/sysex_common/SysExRawUnitLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using L = SysExRawUnitLayout;
constexpr int32_t LOG_BLOCK = 512;
constexpr uint32_t INVALID_BLOCK_COUNT = 0xFFFF;

// The Egret's system group 2 alone; type, group, ids, offset, width, signed
constexpr auto ROWS = L::MakeRows(std::array<SysExImageRow, 1>{{{0, 2, 0, 5, 176, 2, false}}});
static_assert(L::RowsFit(ROWS), "every Egret image row lies inside its image");

constexpr SysExMapRecord MAPS[] = {{0, 0}, {0, 1}, {0, 2}, {0, L::U}, {1, 0}, {1, 1}, {1, L::ALGORITHM}};
// What the unit's memory card answers a store with.
constexpr SysExResultText CARD_TEXTS[] = {
    {2, "Card not ready"}, {6, "Card not present"}, {9, "Card battery bad"}, {50, "Card write protected"},
};

constexpr SysExUnitRecord RECORD = [] {
    SysExUnitRecord r = L::MakeRecord(ROWS, MAPS);
    r.name = "Egret";
    r.modelByte = SysEx::MODEL_EGRET;
    r.levelClamp = 24;
    r.engineSearchWord = false;
    r.storeAbortTexts = CARD_TEXTS;
    r.streamedPresetLog = nullptr;
    return r;
}();

// The meter store's kinds: the levels and holds, the forty positions, the indicators.
constexpr int STORE_LEVELS = 1;
constexpr int STORE_POSITIONS = 2;
constexpr int LEVELS = SysExMeterStore::LEVELS;
constexpr uint8_t TYPE_LEVELS_AND_VALUES = 0;
constexpr uint8_t TYPE_VALUES = 2;
constexpr int MIN_METER_MESSAGE = SysExMeterStore::MIN_METER_MESSAGE;
constexpr int FIRST_TRIPLE = SysExMeterStore::FIRST_TRIPLE;
constexpr int FIRST_WORD_ITEM = 17, LAST_WORD_ITEM = 36;   // type 2: stored whatever the value
constexpr int LAST_LEVEL_VALUE_ITEM = 6;
constexpr int LAST_VALUE_ITEM = 43;

}  // namespace

EgretSyncTask::EgretSyncTask(DeviceBaseBall* ball)
    : SysExUnitTask(ball, RECORD), m_calendar([] { return LocalTime::Now(); })
{
}

EgretSyncTask::~EgretSyncTask()
{
    // Stop belongs in this destructor: once it ends, the members are gone and virtual calls no
    // longer reach this class's overrides.
    Stop();
}

const SysExUnitRecord& EgretSyncTask::Record()
{
    return RECORD;
}

// Returns null when the image passes, otherwise the text of the refusal. The header and count are
// filled before the size checks, so the caller can log them even for a file refused for its size.
const char* EgretSyncTask::CheckWizImage(const uint8_t* data, size_t size, int64_t fileSize, WizHeader& header,
                                         int32_t& count)
{
    header = WizHeader();
    count = 0;
    if (!data || size < static_cast<size_t>(WizHeader::SIZE))
        return "Could not read from file";
    // The words are big-endian: bytes 00 01 02 03 give 66051. Casting first keeps a byte of 0x80
    // or more from being shifted into the sign of an int.
    const auto word = [data](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8)
               | uint32_t(data[at + 3]);
    };
    header.major = data[24];
    header.minor = data[25];
    header.length = word(26);
    header.code = word(30);
    if (header.code != WizHeader::CODE)
        return "Illegal software image";
    // Rounds up in 64 bits: a length one byte over a full block needs two blocks, and a length
    // near 4 GB cannot wrap in the addition.
    const int64_t blocks = (int64_t{header.length} + SysExUnitRecord::RAW_BLOCK - 1) / SysExUnitRecord::RAW_BLOCK;
    count = static_cast<int32_t>(std::min<int64_t>(blocks, INT32_MAX));
    // The blocks are counted from the application length and sent from the file's first byte: a
    // file shorter than that length would end early and pass for a whole image, and an image
    // beyond the card, or of no length, cannot be one.
    if (header.length == 0 || fileSize < int64_t{header.length} || blocks > SysExUnitRecord::CARD_BLOCKS)
        return "Invalid file size";
    return nullptr;
}

void EgretSyncTask::StreamWizFile(int kind, const char* path, int first, int /*count*/, bool noLimit)
{
    SyncTransfer& transfer = GetTransfer();
    if (transfer.IsActive())
        return;
    UiFile file;
    if (!path || !file.Open(path, UiFile::MODE_READ)) {
        transfer.AbortTransfer("Could not open file");
        return;
    }
    const int64_t fileSize = file.Size();
    if (fileSize <= 0) {
        transfer.AbortTransfer("Invalid file size");
        return;
    }
    uint8_t head[WizHeader::SIZE] = {};
    const int read = file.Read(head, WizHeader::SIZE);
    file.Close();
    WizHeader header;
    int32_t blocks = 0;
    // A failed or short read passes fewer bytes, zero at worst, and comes back as a read failure
    // instead of being parsed.
    const char* failure = CheckWizImage(head, read > 0 ? static_cast<size_t>(read) : 0, fileSize, header, blocks);
    if (header.code == WizHeader::CODE)
        SysLog::Write("StreamWizFile: applVersion:%i.%i applLength:%u presetCount:%i applCode:%x", header.major,
                      header.minor, header.length, blocks, header.code);
    if (failure) {
        transfer.AbortTransfer(failure);
        return;
    }
    transfer.StartSendFromFile(kind, path, first, blocks, noLimit);
}

void EgretSyncTask::AddMeterUser(int user, bool on)
{
    if (user < 0 || user >= static_cast<int>(m_meterUsers.size()))
        return;
    Mutex::Key key(GetMutex());
    int32_t& count = m_meterUsers[static_cast<size_t>(user)];
    // A removal at zero stays at zero, so a surplus one cannot cancel a later user.
    count = on ? count + 1 : std::max(0, count - 1);
}

int32_t EgretSyncTask::GetMeterUsers(int user)
{
    if (user < 0 || user >= static_cast<int>(m_meterUsers.size()))
        return 0;
    Mutex::Key key(GetMutex());
    return m_meterUsers[static_cast<size_t>(user)];
}

uint8_t EgretSyncTask::MeterSelection()
{
    // Slot 1 is the Engine page's and outranks the monitor strip: with both counts at 1 the result
    // is 2, with the strip alone it is 1.
    return m_meterUsers[1] > 0 ? 2 : 1;
}

// ---- meters ------------------------------------------------------------------------------------

int32_t EgretSyncTask::GetMeterValue(int kind, int index)
{
    switch (kind) {
    case 0:
        return index >= 0 && index < 2 * LEVELS ? SysExUnitTask::GetMeterValue(STORE_LEVELS, index) : 0;
    case 1:
    case 2: {
        // Kind 2 is kind 1 shifted by two. The index is tested as well, because -1 in kind 2 would
        // give position 1 and pass the other test.
        const int position = kind == 1 ? index : index + 2;
        return index >= 0 && position < METER_POSITIONS ? SysExUnitTask::GetMeterValue(STORE_POSITIONS, position) : 0;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        return SysExUnitTask::GetMeterValue(kind, index);
    default:
        return 0;
    }
}

uint32_t EgretSyncTask::GetMeterChangeCount(int kind, int index)
{
    switch (kind) {
    case 0:
        return SysExUnitTask::GetMeterChangeCount(STORE_LEVELS, index);
    case 1:
    case 2: {
        const int position = kind == 1 ? index : index + 2;
        return index >= 0 && position < METER_POSITIONS ? SysExUnitTask::GetMeterChangeCount(STORE_POSITIONS, position)
                                                        : 0;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        return SysExUnitTask::GetMeterChangeCount(kind, index);
    default:
        return 0;
    }
}

// F0 00 3C 21 unit model 2A type (item high low)... F7
void EgretSyncTask::ParseSysExMeterData(const uint8_t* message, int length)
{
    if (!message || length < MIN_METER_MESSAGE)
        return;
    const uint8_t type = message[7];
    // The values of one message share this time, which lies one hold period ahead of its arrival.
    const uint32_t time = Now() + SysExMeterStore::READING_HOLD_MS;
    // F7 sits at length - 1, so a triple must end by length - 2; leftover bytes too few for a
    // triple are ignored.
    for (int i = FIRST_TRIPLE; i + 2 <= length - 2; i += 3) {
        const int item = message[i];
        const int32_t value = SysExMeterStore::TripleValue(message[i + 1], message[i + 2]);
        // This test stands before the LIT filter, since a loudness word may happen to equal plus
        // or minus LIT and must still be stored.
        if (type == TYPE_VALUES && item >= FIRST_WORD_ITEM && item <= LAST_WORD_ITEM) {
            SetMeterValue(STORE_POSITIONS, item - LEVELS, value, time);
            continue;
        }
        if (value == SysExMeterStore::LIT || value == -SysExMeterStore::LIT
            || (type != TYPE_LEVELS_AND_VALUES && type != TYPE_VALUES))
            continue;
        if (item < LEVELS) {
            SetMeterValue(STORE_LEVELS, item, value, time);
            // The overload flag travels in the triple's high byte and lights an indicator of kind
            // 3 for items 0 and 1, the inputs.
            if (SysExMeterStore::TripleOverload(message[i + 1]) && item <= 1)
                SetMeterValue(3, item, SysExMeterStore::LIT, time);
        } else if (item <= LAST_LEVEL_VALUE_ITEM) {
            SetMeterValue(STORE_POSITIONS, item - LEVELS, value, time);
            if (item == LEVELS && value != 0)
                SetMeterValue(4, 0, SysExMeterStore::LIT, time);
        } else if (type == TYPE_VALUES && item <= LAST_VALUE_ITEM) {
            SetMeterValue(STORE_POSITIONS, item - LEVELS, value, time);
        }
    }
}

// ---- the loudness log --------------------------------------------------------------------------

// F0 00 3C 21 unit model 20 kind numberHi numberLo packed F7
void EgretSyncTask::ParseSysExPresetData(const uint8_t* message, int length)
{
    // The shortest message has ten bytes up to the number and the closing F7. Number 0 of the log
    // kind is the log's header; other messages go to the shared parser.
    if (message && length >= 11 && message[7] == LOG_KIND && SysEx::Get14(message[8], message[9]) == 0) {
        TakeLogHeader(message, length);
        return;
    }
    SysExUnitTask::ParseSysExPresetData(message, length);
}

void EgretSyncTask::OnStreamedPreset(const uint8_t* message, int length)
{
    if (message[7] == LOG_KIND)
        TakeLogBlock(message, length);
    else
        SysExUnitTask::OnStreamedPreset(message, length);
}

void EgretSyncTask::RequestStoredHeader(int kind, int number)
{
    // The log's header comes as block 0 of the download itself, so this kind makes no separate
    // request.
    if (kind != LOG_KIND)
        SysExUnitTask::RequestStoredHeader(kind, number);
}

void EgretSyncTask::TakeLogHeader(const uint8_t* message, int length)
{
    SyncTransfer& transfer = GetTransfer();
    // Only the log download asked for it: any other receive would count it as one of its presets.
    if (!transfer.IsReceiving() || transfer.GetResult(2) != 0 || transfer.GetType() != LOG_KIND
        || transfer.GetCurrent() != transfer.GetFirst())
        return;
    uint8_t block[LOG_BLOCK];
    // Ten bytes stand before the packed data and F7 after it, hence 10 and 11.
    if (!UnpackSysExBinary(block, LOG_BLOCK, message + 10, length - 11)) {
        transfer.AbortTransfer("Invalid data received");
        return;
    }
    GaugeLogFile::Header header;
    int32_t blocks = 0;
    GaugeLogFile::ParseEgretHeader(block, header, blocks);
    // Masking to 16 bits turns a parsed -1 into 0xFFFF, which is refused below. With 3 blocks the
    // length may be at most 1536.
    const uint32_t count = static_cast<uint32_t>(blocks) & 0xFFFF;
    // The length sizes the sample buffer: never more than the blocks announced can carry.
    if (count == INVALID_BLOCK_COUNT || header.length < 0 || header.length > static_cast<int64_t>(count) * LOG_BLOCK) {
        transfer.AbortTransfer("Invalid data size received");
        return;
    }
    SysLog::Write("GetLog: Start numBuffers:%i lenBytes:%i presetNo:%i dstSize:%i srcSize:%i", static_cast<int>(blocks),
                  static_cast<int>(header.length), 0, 2 * LOG_BLOCK, length - 12);
    // Kept for WriteLog, which parses it again; TakeLogBlock refuses samples while it is empty.
    m_logHeader.assign(block, block + GaugeLogFile::EGRET_HEADER_SIZE);
    m_samples.clear();
    m_samples.reserve(static_cast<size_t>(header.length));
    m_expected = header.length;
    // Taken as the header arrives, so the time spent receiving the samples does not shift the
    // log's end.
    m_logEnd = m_calendar();
    // The header counts as one of the transfer's items: 3 sample blocks make 4. The largest
    // accepted count, 65534, still fits 16 bits after the addition.
    transfer.SetCount(static_cast<uint16_t>(count + 1));
    if (count == 0) {
        // Nothing was logged: the transfer ends well, and no text log is left.
        transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + 1));
        transfer.SetProgress(100);
        transfer.CloseTransferWithoutFile();
        return;
    }
    BankTransferStep();
}

void EgretSyncTask::TakeLogBlock(const uint8_t* message, int length)
{
    SyncTransfer& transfer = GetTransfer();
    // A block other than the awaited one, such as a repeat, is dropped without ending the
    // download.
    const int number = SysEx::Get14(message[8], message[9]);
    if (!transfer.IsReceiving() || transfer.GetResult(2) != 0 || transfer.GetType() != LOG_KIND
        || number != transfer.GetCurrent() || m_logHeader.empty())
        return;
    uint8_t block[LOG_BLOCK];
    if (!UnpackSysExBinary(block, LOG_BLOCK, message + 10, length - 11)) {
        transfer.AbortTransfer("Invalid data received");
        return;
    }
    // The last block may be partly filled: a log of 1000 bytes takes 512 and then 488, and further
    // blocks add nothing.
    const int64_t taken = std::min<int64_t>(m_expected, LOG_BLOCK);
    m_samples.insert(m_samples.end(), block, block + taken);
    m_expected -= taken;
    // With first 0 and count 4, block 3 is the last, as 3 + 1 - 0 reaches 4.
    if (transfer.GetCurrent() + 1 - transfer.GetFirst() >= transfer.GetCount()) {
        transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + 1));
        NoteTransferActivity();
        WriteLog();
        return;
    }
    BankTransferStep();
}

void EgretSyncTask::WriteLog()
{
    SyncTransfer& transfer = GetTransfer();
    GaugeLogFile::Header header;
    int32_t blocks = 0;
    GaugeLogFile::ParseEgretHeader(m_logHeader, header, blocks);
    std::string text, error;
    const uint32_t serial = Ball() ? Ball()->GetDeviceInfo() : 0;
    if (!GaugeLogFile::EgretText(header, serial, m_logEnd, m_samples, text, error)) {
        SysLog::Write("ERROR: EgretSyncTask::WriteLog(): %s", error.c_str());
        transfer.AbortTransfer("Could not write to file");
        return;
    }
    // The text is complete by now, so the samples are given up before the file is written.
    m_samples.clear();
    m_samples.shrink_to_fit();
    // A short write counts as a failure, so a cut-off text is not closed as a good file.
    if (transfer.GetFile().Write(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size())) {
        transfer.AbortTransfer("Could not write to file");
        return;
    }
    transfer.SetProgress(100);
    transfer.CloseTransfer();
}
