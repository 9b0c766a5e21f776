/*
 * Turns the frame's System Exclusive replies into changes of the parameter mirror, the bank
 * directory and the media and recall results that the UI reads. A reply is checked or decoded
 * first and dropped if it does not fit; what it brings is then stored, and change counters or
 * record flags tell the readers. The same replies drive the start-up sequence: stage 0 ends with
 * the system block, stage 1 with the scene block, stages 2 to 4 list the banks and stages 5 to 7
 * fetch their preset headers. Running bank transfers are stepped by the matching answers too. The
 * parsers take no lock themselves, yet change state guarded by the task mutex, so they must run
 * with it held.
 */
#include "mainframe/SyncTask.h"

#include "device/DeviceBaseBall.h"
#include "mainframe/FrameReportSink.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t SYS = FrameMirror::TYPE_SYSTEM;
// Byte offsets into the unpacked report, not into the message. These fields arrive with the high
// byte first and are converted in place before the sink sees them.
constexpr size_t REPORT_VALUE_OFFSET = 268;
constexpr size_t REPORT_WORD_OFFSETS[] = {274, 276, 278, 280, 282, 284};
constexpr size_t STATUS_WORD_OFFSETS[] = {10, 12};

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Converts in place, so it must run once per field: on a little-endian host a second call would
// swap the bytes back. The copy through memcpy works at any alignment.
void ToHost32(uint8_t* p)
{
    const uint32_t v = BigEndian32(p);
    std::memcpy(p, &v, sizeof v);
}

void ToHost16(uint8_t* p)
{
    const uint16_t v = static_cast<uint16_t>((p[0] << 8) | p[1]);
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

// ---- blocks, media, reports ---------------------------------------------------------------------

// F0 00 3C 21 unit model 20 type numberHi numberLo packed... sum F7
void SyncTask::ParseSysExPresetData(const uint8_t* message, int length)
{
    // Twelve bytes are the ten before the packed data, at least one of data and the closing F7.
    if (!message || length < 12)
        return;
    const uint8_t type = message[7];
    const int32_t number = SysEx::Get14(message[8], message[9]);
    // Number 0 means the current data of the type; any other number is a stored preset, which
    // belongs to a bank transfer and must not reach the mirror.
    if (number != 0) {
        ReceivePreset(message, length);
        return;
    }
    if (type > SYS)
        return;
    const size_t size = FrameMirror::BlockSize(type);
    // Unpacked into a buffer of its own, so that a reply that fails to unpack leaves the mirror as
    // it was. The length leaves out the ten leading bytes and F7, but keeps the sum.
    std::vector<uint8_t> block(size);
    if (!UnpackSysExBinary(block.data(), static_cast<int>(size), message + 10, length - 11))
        return;
    // The old values have to be copied before the load, because FlagLabels finds the changed
    // characters by comparison. Only the system block needs this copy.
    std::optional<FrameMirror> before;
    if (type == SYS)
        before.emplace(m_frame);
    m_frame.LoadBlock(type, block);
    // Must follow the load: the block may have been asked for before the latest local writes, and
    // those are to be kept over its older values.
    m_pendingWrites.Arrived(type, m_now, m_frame);
    if (type == SYS) {
        // The device id comes from the frame's own system data, so later messages use the address
        // just received; the mask keeps it within a 7-bit data byte.
        SetSysExAddress(static_cast<uint8_t>(m_frame.GetBlock(SYS)[FrameMirror::DEVICE_ID_OFFSET] & 0x7F),
                        GetModelByte());
        for (int record = 0; record <= FrameMirror::RECORD_LABELS; ++record)
            FlagRecord(record);
        FlagLabels(*before);
        if (m_stage == 0)
            AdvanceStage();
    } else if (type == FrameMirror::TYPE_SCENE) {
        for (int record = 8; record < FrameMirror::RECORDS; ++record)
            FlagRecord(record);
        m_sceneRecallCount.fetch_add(1);
        if (m_stage == 1)
            AdvanceStage();
    } else if (type == FrameMirror::TYPE_ROUTING) {
        FlagRecord(9);
        FlagRecord(10);
    } else {
        // Engine types count from 1 and their records from 0: type 3 marks the general and
        // algorithm records at offset 2.
        FlagRecord(FrameMirror::RECORD_ENGINE_GENERAL_0 + type - 1);
        FlagRecord(FrameMirror::RECORD_ENGINE_ALGORITHM_0 + type - 1);
    }
}

// F0 00 3C 21 unit model 2D ... command(9) . result(11) progress(12) ... F7
void SyncTask::ParseSysExMediaResult(const uint8_t* message, int length)
{
    if (!message || length < 14)
        return;
    const uint8_t command = message[9];
    const uint8_t code = message[11];
    const uint8_t progress = message[12];
    m_mediaResultCode.store(code);
    m_mediaResult[0].store(code);
    // Code 1 carries progress of an operation still going on. It is counted so that watchers
    // notice it, but returns before a resync can be asked for.
    if (code == 1) {
        m_mediaProgress.store(progress);
        m_mediaResult[1].store(progress);
        m_mediaOperationCount.fetch_add(1);
        return;
    }
    switch (command) {
    case 2: case 6: case 8: case 9: case 10:
        RequestResync();
        break;
    case 5:
        if (code == 9) {
            const int32_t version = m_frame.Get(SYS, FrameMirror::GROUP_GLOBAL, FrameMirror::ID_VERSION);
            // The version's high byte counts hundreds: 0x0414 gives 4 * 100 + 20 = 420, just
            // enough to be recent for device types outside 5 to 8.
            const int32_t number = ((version >> 8) & 0xFF) * 100 + (version & 0xFF);
            const int32_t deviceType = m_ball ? m_ball->GetDeviceType() : 0;
            const bool kiteOrMerlin = deviceType >= 5 && deviceType <= 8;
            const bool recent = number >= (kiteOrMerlin ? 250 : 420);
            // A recent frame has to report progress 3 before its media counts as present; an older
            // one needs only code 9.
            if (!(recent && progress != 3)) {
                m_mediaPresent = true;
                RequestResync();
            }
        } else if (code == 10 && m_mediaPresent) {
            m_mediaPresent = false;
            RequestResync();
        }
        break;
    default: break;
    }
    // Raised last, so a reader that sees a new count also finds the result code that belongs to
    // it.
    m_mediaOperationCount.fetch_add(1);
}

// F0 00 3C 21 unit model 55 engine valueHi valueLo packed(577) F7
void SyncTask::ParseSysExCmd55(const uint8_t* message, int length)
{
    constexpr int PACKED = 2 * FrameReportSink::REPORT_SIZE + 1;
    // The length must match exactly: 577 packed bytes and 11 others make 588.
    if (!message || length != 11 + PACKED)
        return;
    uint8_t report[FrameReportSink::REPORT_SIZE];
    if (!UnpackSysExBinary(report, FrameReportSink::REPORT_SIZE, message + 10, PACKED))
        return;
    ToHost32(report + REPORT_VALUE_OFFSET);
    for (size_t offset : REPORT_WORD_OFFSETS)
        ToHost16(report + offset);
    // The pointer is loaded once, so the test and the call use the same sink. The report lives on
    // this stack frame, so a sink that needs it after the call must copy it.
    if (FrameReportSink* sink = m_reports.load())
        sink->OnEngineReport(message[7], SysEx::Get14(message[8], message[9]), report);
}

// F0 00 3C 21 unit model 56 engine valueHi valueLo packed(33) F7
void SyncTask::ParseSysExCmd56(const uint8_t* message, int length)
{
    constexpr int PACKED = 2 * FrameReportSink::STATUS_SIZE + 1;
    if (!message || length != 11 + PACKED)
        return;
    uint8_t status[FrameReportSink::STATUS_SIZE];
    if (!UnpackSysExBinary(status, FrameReportSink::STATUS_SIZE, message + 10, PACKED))
        return;
    // The first four bytes are one 32-bit value, followed further on by the two 16-bit words at 10
    // and 12.
    ToHost32(status);
    for (size_t offset : STATUS_WORD_OFFSETS)
        ToHost16(status + offset);
    if (FrameReportSink* sink = m_reports.load())
        sink->OnEngineStatus(message[7], SysEx::Get14(message[8], message[9]), status);
}

// ---- preset directory ---------------------------------------------------------------------------

const BankInfo* SyncTask::GetBank(int type, int bank, int offset)
{
    return m_directory.GetBank(type, bank, offset);
}

bool SyncTask::CopyBankInfo(int type, int index, BankInfo& out)
{
    Mutex::Key key(GetMutex());
    return m_directory.CopyBankInfo(type, index, out);
}

bool SyncTask::HasBankCategories()
{
    Mutex::Key key(GetMutex());
    return m_directory.HasCategories();
}

// The index is a place in the directory, while preset numbers come from the bank's own number, and
// the two can differ. Preset numbers start at 1: for bank number 2 with 50 presets, piece 1 asks
// for 18 headers from 2 * 128 + 32 + 1 = 289. An unknown bank, an empty one or a piece past its
// end sends nothing.
void SyncTask::RequestBankHeaders(int type, int index, int piece)
{
    BankInfo bank;
    if (!m_directory.CopyBankInfo(type, index, bank) || piece < 0 || piece * HEADER_PIECE >= bank.GetPresetCount())
        return;
    const int first = bank.GetNumber() * FrameDirectory::PER_BANK + piece * HEADER_PIECE + 1;
    const int count = PieceEnd(bank.GetPresetCount(), piece) - piece * HEADER_PIECE;
    SendPresetHeaderRequest(type, first, count, 0, FrameDirectory::HeaderLength(type));
    if (bank.GetNumber() < FrameDirectory::FACTORY_BANKS)
        SendCmdC(type, first, count);
}

// The end is a count of presets from the start of the bank: with 50 presets, piece 0 ends at 32
// and piece 1 at 50.
int SyncTask::PieceEnd(int presetCount, int piece)
{
    return std::min((piece + 1) * HEADER_PIECE, presetCount);
}

void SyncTask::ClearBanks()
{
    m_directory.Clear();
    m_bankDirChangeCount.fetch_add(1);
    RequestParamRefresh();
}

// The header scan of `stage` (5..7) moves to the next bank of its directory, or on.
void SyncTask::ScanNextBank(int stage)
{
    if (m_stage != stage)
        return;
    ++m_stageCounter;
    // Reset before the request, so the next bank starts at its first piece.
    m_scanPiece = 0;
    RequestNextStage();
}

// The scanned bank's current piece is answered up to `reach` presets: its next piece, or on.
void SyncTask::ScanReached(int stage, int type, const BankInfo& bank, int reach)
{
    // With 50 presets, a reach of 31 keeps waiting, 32 asks for piece 1, and 50 during piece 1
    // moves to the next bank.
    if (m_stage != stage || reach < PieceEnd(bank.GetPresetCount(), m_scanPiece))
        return;
    if (PieceEnd(bank.GetPresetCount(), m_scanPiece) >= bank.GetPresetCount()) {
        ScanNextBank(stage);
        return;
    }
    ++m_scanPiece;
    // This request bypasses RequestNextStage, so its time is noted here.
    m_requestTime = m_now;
    RequestBankHeaders(type, m_stageCounter, m_scanPiece);
}

// F0 00 3C 21 unit model 29 type numberHi numberLo [packed name(32) count(2)] F7
void SyncTask::ParseSysExBankInfo(const uint8_t* message, int length)
{
    FrameDirectory::BankMessage m;
    if (!FrameDirectory::DecodeBankInfo(message, length, m))
        return;
    // During the scan only the answer to the bank just asked for is taken; otherwise a late or
    // repeated reply would move the counter twice. Here the counter is a bank number, while in
    // stages 5 to 7 it is a directory index. Once the stages are done, any bank may report itself.
    if (m_stage != STAGE_DONE) {
        static constexpr uint8_t SCAN_TYPE[] = {FrameMirror::TYPE_SCENE, FrameMirror::TYPE_ROUTING, 1};
        if (m_stage < 2 || m_stage > 4 || m.type != SCAN_TYPE[m_stage - 2] || m.bank != m_stageCounter)
            return;
    }
    if (m.missing) {
        if (m_stage == STAGE_DONE)
            return;
        // Banks are scanned in ranges starting at 0, 32 and 64, and the first missing one ends its
        // range: missing at 5 jumps to 32, at 33 to 64, and at 70 the stage is over.
        if (m_stageCounter < 32) {
            m_stageCounter = 32;
            RequestNextStage();
        } else if (m_stageCounter < 64) {
            m_stageCounter = 64;
            RequestNextStage();
        } else {
            AdvanceStage();
        }
        return;
    }
    BankInfo* bank = m_directory.GetBank(m.type, m.bank, 0);
    // A new bank needs the full data, as its preset count is read from it. A known bank may send
    // less, since only its name is renewed.
    if (bank ? m.dataLength > FrameDirectory::BANK_DATA : m.dataLength != FrameDirectory::BANK_DATA)
        return;
    const std::string name = FrameDirectory::TextFromDevice(m.data, std::min(m.dataLength, FrameDirectory::NAME_CHARS));
    if (!bank && m.type <= FrameMirror::TYPE_ROUTING) {
        // A bank holds 128 presets at most, whatever the frame says.
        const int count = std::min((m.data[32] << 8) | m.data[33], FrameDirectory::PER_BANK);
        bank = m_directory.AddBank(m.type, m.bank, count);
        const bool condor = GetModelByte() == SysEx::MODEL_MAINFRAME;
        if (bank && condor && m.type >= 1 && m.type <= 4 && m.bank < FrameDirectory::FACTORY_BANKS) {
            bank->SetFlag(m.data[FrameDirectory::CATEGORY_AT]);
            if (bank->GetFlag() != 0)
                m_directory.SetHasCategories();
        }
    }
    if (bank)
        bank->SetName(name);
    m_bankDirChangeCount.fetch_add(1);
    RequestParamRefresh();
    if (m_stage == STAGE_DONE)
        return;
    // A bank the directory did not take still counts as answered, so the scan goes on. The limit
    // ends the stage even if no bank is ever reported missing.
    if (++m_stageCounter >= SysEx::PRESETS_PER_BANK)
        AdvanceStage();
    else
        RequestNextStage();
}

// F0 00 3C 21 unit model 21 type numberHi numberLo 0 0 lengthHi lengthLo packed F7
void SyncTask::ParseSysExPresetHeader(const uint8_t* message, int length)
{
    FrameDirectory::HeaderMessage m;
    if (!FrameDirectory::DecodeHeader(message, length, m) || !m_directory.StoreHeader(m))
        return;
    m_presetHeaderChangeCount.fetch_add(1);
    RequestParamRefresh();
    const int stage = m.type == FrameMirror::TYPE_SCENE ? 5 : m.type == FrameMirror::TYPE_ROUTING ? 6 : 7;
    const BankInfo* bank = m_directory.BankOf(m.type, m.number);
    BankInfo scanned;
    // Only the bank being scanned moves the scan: a late answer to an earlier request does not.
    if (m_stage != stage || !m_directory.CopyBankInfo(m.type, m_stageCounter, scanned)
        || scanned.GetNumber() != bank->GetNumber())
        return;
    // The position within the bank, counted from 1: number 289 gives 33, and 256 gives 128 rather
    // than 0.
    ScanReached(stage, m.type, scanned, (m.number - 1) % FrameDirectory::PER_BANK + 1);
}

// F0 00 3C 21 unit model 28 type numberHi numberLo countHi countLo F7
void SyncTask::ParseSysExHeaderRangeEnd(const uint8_t* message, int length)
{
    FrameDirectory::RangeMessage m;
    if (!FrameDirectory::DecodeRangeEnd(message, length, m))
        return;
    if (const BankInfo* bank = m_directory.BankOf(m.type, m.number)) {
        // The position of the range's last preset within its bank: number 289 with count 18 in
        // bank 2 gives 289 + 18 - 256 - 1 = 50.
        const int reach = m.number + m.count - bank->GetNumber() * FrameDirectory::PER_BANK - 1;
        // Of the engine types only type 1 is scanned; the others get -1, which matches no stage.
        const int stage = m.type == FrameMirror::TYPE_SCENE ? 5 : m.type == FrameMirror::TYPE_ROUTING ? 6 : m.type == 1 ? 7 : -1;
        BankInfo scanned;
        if (stage == m_stage && m_directory.CopyBankInfo(m.type, m_stageCounter, scanned)
            && scanned.GetNumber() == bank->GetNumber())
            ScanReached(stage, m.type, scanned, reach);
    }
    SyncTransfer& transfer = GetTransfer();
    // A range that starts at the preset a receive is waiting for lets it step over the whole range
    // at once.
    if (transfer.IsReceiving() && IsSysExTransfer() && transfer.GetType() == m.type && transfer.GetCurrent() == m.number)
        ReceiveStep(m.count);
}

// F0 00 3C 21 unit model 23 type numberHi numberLo [packed text] F7
void SyncTask::ParseSysExPresetText(const uint8_t* message, int length)
{
    uint8_t type = 0;
    int number = 0;
    std::string text;
    if (!FrameDirectory::DecodeText(message, length, type, number, text))
        return;
    BankInfo* bank = m_directory.BankOf(type, number);
    // A text is kept only if the preset's header is already stored; otherwise it is dropped.
    PresetHeader* header = bank ? bank->FindHeader(static_cast<uint16_t>(number)) : nullptr;
    if (!header)
        return;
    header->SetInfo(text);
    m_presetHeaderChangeCount.fetch_add(1);
    RequestParamRefresh();
}

// F0 00 3C 21 unit model 2C type numberHi numberLo command status result F7
void SyncTask::ParseSysExMediaStatus(const uint8_t* message, int length)
{
    FrameDirectory::AckMessage m;
    if (!FrameDirectory::DecodeAck(message, length, m))
        return;
    constexpr uint8_t DONE = 1;
    switch (m.command) {
    case 0:
        // The result is stored before the count rises, so a caller waiting on the count reads the
        // result of that recall. Failed recalls count too, but only a completed one asks for the
        // new data.
        m_lastRecallResult.store(m.result);
        m_presetCommandReplyCount.fetch_add(1);
        if (m.status == DONE)
            AskBlock(m.type);
        return;
    case 1:
        if (m.status != DONE)
            return;
        // The frame now holds a different preset under this number, so its header is fetched
        // again.
        SendPresetHeaderRequest(m.type, m.number, 1, 0, FrameDirectory::HeaderLength(m.type));
        break;
    case 2: {
        if (m.status != DONE)
            return;
        // Number 0 is the current data, not a stored preset: there is no header to remove and no
        // transfer to step, only the block to read again.
        if (m.number == 0) {
            AskBlock(m.type);
            return;
        }
        BankInfo* bank = m_directory.BankOf(m.type, m.number);
        if (bank && bank->RemoveHeader(static_cast<uint16_t>(m.number))) {
            m_presetHeaderChangeCount.fetch_add(1);
            RequestParamRefresh();
        }
        break;
    }
    default:
        return;
    }
    // Reached only after a completed command 1 or 2. The send moves on when type and number match
    // its current preset, even if there was no header to remove.
    SyncTransfer& transfer = GetTransfer();
    if (transfer.IsSending() && IsSysExTransfer() && transfer.GetType() == m.type && transfer.GetCurrent() == m.number)
        SendStep();
}
